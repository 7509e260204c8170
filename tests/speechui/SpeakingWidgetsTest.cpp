// The speaking buttons, labels, lists, choices, check boxes and menus: what
// each says on focus, on a change and when selected in a menu.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTest>

#include "speechui/Mnemonic.h"
#include "speechui/SButton.h"
#include "speechui/SCheckBox.h"
#include "speechui/SCheckBoxMenuItem.h"
#include "speechui/SChoice.h"
#include "speechui/SFocusListener.h"
#include "speechui/SFocusableLabel.h"
#include "speechui/SLabel.h"
#include "speechui/SList.h"
#include "speechui/SMenu.h"
#include "speechui/SMenuItem.h"
#include "speechui/STextField.h"
#include "tests/speechui/SpeakingFixture.h"

namespace tavu::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using SpeakingWidgets = SpeakingFixture;

TEST_F(SpeakingWidgets, AButtonSaysItsCaptionOrItsDescription) {
  auto* plain = add(new SButton("OK"));
  auto* described = add(new SButton("Yes", "Answer yes"));
  EXPECT_EQ(plain->text(), "OK");
  focus(plain);
  focus(described);
  EXPECT_THAT(said(), ElementsAre("Button: OK", "Button: Answer yes"));
  EXPECT_EQ(field.text(), "Button: Answer yes");
}

TEST_F(SpeakingWidgets, ACheckBoxSaysItsDescriptionAndStateThenEachChange) {
  auto* box = add(new SCheckBox(true, "Print Frame"));
  focus(box);
  QTest::keyClick(box, Qt::Key_Space);
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_THAT(said(), ElementsAre("CheckBox: Print Frame, checked", "unchecked", "checked"));
  EXPECT_EQ(add(new SCheckBox(Literal{"Zoom & pan"}, "Zoom"))->text(), "Zoom && pan");
}

TEST_F(SpeakingWidgets, AListWithoutSelectionSaysNoneAndItsFirstDownSelectsTheFirstEntry) {
  add(new SButton("OK"));
  auto* list = add(new SList("Voices", {"first", "second", "third"}));
  said();
  focus(list);
  EXPECT_THAT(said(), ElementsAre("List: Voices,selected: none"));
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(list->currentRow(), 0);
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(list->currentRow(), 1);
  list->clearSelection();
  EXPECT_THAT(said(), ElementsAre("first", "second"));
  list->setCurrentRow(2);
  focus(list->parentWidget()->findChild<SButton*>());
  focus(list);
  EXPECT_THAT(said(), ElementsAre("third", "Button: OK", "List: Voices,selected: third"));
}

TEST_F(SpeakingWidgets, AChoiceSaysComboBoxAndNoneWithoutSelectionThenEachSelectedItem) {
  add(new SButton("OK"));
  auto* empty = add(new SChoice);
  empty->setDescription("Speech Voice");
  said();
  focus(empty);
  auto* choice = add(new SChoice({"Fixed", "Window"}, 1, "Screen Mode"));
  focus(choice);
  choice->setCurrentIndex(0);
  EXPECT_THAT(said(), ElementsAre("Combo Box Speech Voice Selected none", "Combo Box Screen Mode Selected Window",
                                  "Fixed"));
}

TEST_F(SpeakingWidgets, AFocusableLabelSaysItsTextAsItStands) {
  auto* label = add(new SFocusableLabel("<b>File</b> not found"));
  focus(label);
  EXPECT_THAT(said(), ElementsAre("<b>File</b> not found"));
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(SLabel("tavu calibration").text(), "tavu calibration");
}

TEST_F(SpeakingWidgets, TheSharedListenerDescribesEachKindOfWidget) {
  STextField field("abc");
  SChoice choice;
  QWidget other;
  EXPECT_EQ(SFocusListener::describe(&field), "Text Field: abc");
  EXPECT_EQ(SFocusListener::describe(&choice), "Choice: selected: none");
  EXPECT_EQ(SFocusListener::describe(&other), "unknown control");
  EXPECT_EQ(SFocusListener::describe(nullptr), "unknown control");
  EXPECT_EQ(SFocusListener::getListener(), SFocusListener::getListener());
}

TEST_F(SpeakingWidgets, TheWordsComeFromTheCatalogue) {
  useCatalogue("#UI_DESCRIPTION\nList: = Liste:\nnone = nichts\nselected = gewählt\nVoices = Stimmen\n");
  auto* list = add(new SList("Voices", {"first"}));
  focus(list);
  EXPECT_THAT(said(), ElementsAre("Liste: Stimmen,gewählt: nichts"));
}

struct AcceleratorCase {
  const char* accelerator;
  const char* words;
};

class AcceleratorWords : public SpeakingFixture, public testing::WithParamInterface<AcceleratorCase> {};

TEST_P(AcceleratorWords, NameTheModifiersInTheOrderControlAltShiftThenTheKey) {
  SMenuItem item("Open...");
  item.setShortcut(QKeySequence(QString::fromLatin1(GetParam().accelerator)));
  EXPECT_EQ(SMenuItem::getAccelleratorDecription(item).value_or("<none>"), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(SpeakingWidgets, AcceleratorWords,
                         testing::Values(AcceleratorCase{"Ctrl+O", "Control O"},
                                         AcceleratorCase{"Shift+Ctrl+S", "Control SHIFT S"},
                                         AcceleratorCase{"Alt+Ctrl+S", "Control ALT S"},
                                         AcceleratorCase{"Alt+F4", "ALT F4"}, AcceleratorCase{"F3", "F3"},
                                         AcceleratorCase{"Ctrl+PgUp", "Control PgUp"},
                                         AcceleratorCase{"Space", "Space"}, AcceleratorCase{"", "<none>"}));

TEST_F(SpeakingWidgets, MenusAndItemsSpeakWhenSelected) {
  SMenu menu("File");
  auto* open = new SMenuItem("Open...", u'O', &menu);
  open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  auto* debug = new SCheckBoxMenuItem("Debug Output", u'D', true, &menu);
  auto* toolBar = new SCheckBoxMenuItem("ToolBar", u'T', false, &menu);
  toolBar->setShortcut(QKeySequence(Qt::Key_F2));
  auto* recent = new SMenuItem(Literal{"a&b.svg"}, &menu);
  menu.menuAction()->hover();
  open->hover();
  debug->hover();
  toolBar->hover();
  recent->hover();
  EXPECT_THAT(said(), ElementsAre("menu: File", "Open... : Control O", "Debug Output, selected",
                                  "ToolBar, unselected : F2", "a&b.svg"));
  EXPECT_EQ(open->text(), "&Open...");
  EXPECT_EQ(recent->text(), "a&&b.svg");
}

struct MnemonicCase {
  const char* caption;
  char16_t mnemonic;
  const char* shown;
};

class Mnemonics : public testing::TestWithParam<MnemonicCase> {};

TEST_P(Mnemonics, MarkTheFirstMatchingLetterAndEscapeAmpersands) {
  EXPECT_EQ(withMnemonic(GetParam().caption, QChar(GetParam().mnemonic)), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(SpeakingWidgets, Mnemonics,
                         testing::Values(MnemonicCase{"Exit", u'X', "E&xit"}, MnemonicCase{"Show", u'O', "Sh&ow"},
                                         MnemonicCase{"Toggle Speech", u'S', "Toggle &Speech"},
                                         MnemonicCase{"Fit to window", u'w', "Fit to &window"},
                                         MnemonicCase{"R&D", u'D', "R&&&D"}, MnemonicCase{"Pan Left", 0, "Pan Left"},
                                         MnemonicCase{"Rock & roll", u'Z', "Rock && roll"}));

}  // namespace
}  // namespace tavu::test
