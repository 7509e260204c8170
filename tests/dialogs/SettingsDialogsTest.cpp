// The preferences and speech settings dialogs and the speech overview,
// driven by keys: what OK, Cancel, Test and the close box leave in the
// settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "dialogs/Dlg_Preferences.h"
#include "dialogs/Dlg_SpeechOverview.h"
#include "dialogs/Dlg_SpeechSettings.h"
#include "params/ParameterIntEditor.h"
#include "params/Preferences.h"
#include "params/ScrollableTextField.h"
#include "speechui/STextArea.h"
#include "tests/speechui/SpeakingFixture.h"

namespace tavu::test {
namespace {

using testing::Contains;

class SettingsDialogs : public SpeakingFixture {
 protected:
  ~SettingsDialogs() override {
    Preferences::SpeechSpeed.setValue(int64_t{200});
    Preferences::PointerSize.setValue(int64_t{10});
  }
  static void type(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
  static ScrollableTextField* fieldOf(ParameterInt& parameter) {
    return static_cast<ParameterIntEditor*>(parameter.getEditor())->getTextField();
  }
  static void waitForFocus(QWidget* widget) {
    ASSERT_TRUE(QTest::qWaitFor([widget] { return widget->hasFocus(); }));
  }
  // The field gains the focus, then the keys arrive.
  static void typeInto(QWidget* field, const QString& keys) {
    field->setFocus();
    waitForFocus(field);
    QTest::keyClicks(field, keys);
  }
  // Opened as edit() does, without waiting for it.
  static void open(Dlg_SpeechSettings& dialog) {
    dialog.keepOldValues();
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  }
};

TEST_F(SettingsDialogs, SpeechSettingsCancelRestoresTheOpeningValuesAndDropsTypedText) {
  for (const bool leaveTheField : {true, false}) {
    Dlg_SpeechSettings dialog(nullptr);
    open(dialog);
    ScrollableTextField* speed = fieldOf(Preferences::SpeechSpeed);
    typeInto(speed, "300");
    if (leaveTheField) type(Qt::Key_Tab);
    EXPECT_EQ(Preferences::SpeechSpeed.getIntValue(), leaveTheField ? 300 : 200);
    type(Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.getResult());
    EXPECT_EQ(Preferences::SpeechSpeed.getIntValue(), 200) << leaveTheField;
    EXPECT_EQ(speed->text(), "200") << "no later commit brings the typed text back";
  }
}

TEST_F(SettingsDialogs, SpeechSettingsCloseBoxIsCancelAndOkCommitsTheTypedField) {
  {
    Dlg_SpeechSettings dialog(nullptr);
    open(dialog);
    fieldOf(Preferences::SpeechSpeed)->setText("320");
    dialog.close();
    EXPECT_FALSE(dialog.getResult());
    EXPECT_EQ(Preferences::SpeechSpeed.getIntValue(), 200);
  }
  Dlg_SpeechSettings dialog(nullptr);
  open(dialog);
  ScrollableTextField* speed = fieldOf(Preferences::SpeechSpeed);
  typeInto(speed, "320");
  type(Qt::Key_Return);
  EXPECT_TRUE(dialog.getResult());
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(Preferences::SpeechSpeed.getIntValue(), 320);
}

TEST_F(SettingsDialogs, TIsALetterInATextFieldAndRunsTestElsewhere) {
  Dlg_SpeechSettings dialog(nullptr);
  open(dialog);
  ScrollableTextField* speed = fieldOf(Preferences::SpeechSpeed);
  typeInto(speed, "3t");
  EXPECT_EQ(speed->text(), "3t");
  EXPECT_EQ(Preferences::SpeechSpeed.getIntValue(), 200);
  QWidget* voice = Preferences::SpeechVoice.getEditor()->getComponent();
  voice->setFocus();
  waitForFocus(voice->focusProxy());
  speed->setText("250");
  type(Qt::Key_T);
  EXPECT_EQ(Preferences::SpeechSpeed.getIntValue(), 250) << "Test commits the typed field first";
  EXPECT_TRUE(dialog.isVisible());
  type(Qt::Key_Escape);
}

TEST_F(SettingsDialogs, PreferencesOkCommitsAndTheCloseBoxKeepsTheLastAnswer) {
  Dlg_Preferences dialog(Preferences::preferecesSettings, "Preferences Settings", nullptr, folder.filePath("none"),
                         folder.filePath("none"));
  EXPECT_EQ(dialog.findChildren<QPushButton*>().size(), 3);
  EXPECT_FALSE(dialog.edit()) << "without a display nothing is asked";
  EXPECT_THAT(said(), Contains("Preferences Settings"));
  dialog.open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QWidget* first = Preferences::UILanguage.getEditor()->getComponent()->focusProxy();
  waitForFocus(first);
  type(Qt::Key_Tab);
  ScrollableTextField* pointer = fieldOf(Preferences::PointerSize);
  waitForFocus(pointer);
  QTest::keyClicks(pointer, "25");
  type(Qt::Key_Return);
  EXPECT_TRUE(dialog.getResult());
  EXPECT_EQ(Preferences::PointerSize.getIntValue(), 25);
  dialog.open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  dialog.close();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(dialog.getResult()) << "the close box only hides";
  dialog.open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  type(Qt::Key_Escape);
  EXPECT_FALSE(dialog.getResult());
}

TEST_F(SettingsDialogs, TheOverviewSaysItsTextAndTabGoesToClose) {
  Dlg_SpeechOverview dialog(nullptr);
  dialog.edit("first\nsecond\n");
  dialog.open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  dialog.getTextArea()->setFocus();
  waitForFocus(dialog.getTextArea());
  EXPECT_THAT(said(), Contains("text overviewfirst\nsecond\n"));
  type(Qt::Key_Tab);
  waitForFocus(dialog.getCloseButton());
  EXPECT_THAT(said(), Contains("Button: Close"));
  type(Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(dialog.getResult());
}

}  // namespace
}  // namespace tavu::test
