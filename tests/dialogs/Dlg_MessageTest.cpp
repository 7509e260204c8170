// The speaking message box: what it says as it opens and as the focus moves
// to its buttons, and the answer of each key by its type.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "dialogs/Dlg_Message.h"
#include "speechui/SFocusableLabel.h"
#include "speechui/STextArea.h"
#include "tests/speechui/SpeakingFixture.h"
#include "tests/support/TestFiles.h"

namespace tavu::test {
namespace {

using testing::ElementsAreArray;
using testing::HasSubstr;

// Keys typed into an open box, and what it then says and answers; no
// answer means that the box is still open.
struct KeysCase {
  const char* name;
  int type;
  std::vector<Qt::Key> keys;
  std::vector<const char*> spoken;
  std::optional<int> answer;
};

void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

class MessageBoxKeys : public SpeakingFixture, public testing::WithParamInterface<KeysCase> {};

TEST_P(MessageBoxKeys, SpeakAndAnswerAsTheTypeSays) {
  const KeysCase& c = GetParam();
  Dlg_Message box(nullptr, "Replace the file?", c.type);
  box.open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
  for (const Qt::Key key : c.keys) QTest::keyClick(QApplication::focusWidget(), key);
  EXPECT_THAT(said(), ElementsAreArray(c.spoken));
  EXPECT_EQ(box.isVisible(), !c.answer.has_value());
  if (c.answer) {
    EXPECT_EQ(box.getResult(), *c.answer);
  }
  if (box.isVisible()) {
    box.close();
    EXPECT_EQ(box.getResult(), Dlg_Message::CANCEL);
  }
}

constexpr const char* TEXT = "Replace the file?";

INSTANTIATE_TEST_SUITE_P(
    Dlg_Message, MessageBoxKeys,
    testing::Values(
        KeysCase{"OkEnter", Dlg_Message::MB_OK, {Qt::Key_Return}, {TEXT}, Dlg_Message::OK},
        KeysCase{"OkEscape", Dlg_Message::MB_OK, {Qt::Key_Escape}, {TEXT}, Dlg_Message::OK},
        KeysCase{"OkTabbed", Dlg_Message::MB_OK, {Qt::Key_Tab, Qt::Key_Space}, {TEXT, "Button: OK"},
                 Dlg_Message::OK},
        KeysCase{"YesNoCancelEnterOnTheText", Dlg_Message::MB_YESNOCANCEL, {Qt::Key_Return}, {TEXT},
                 Dlg_Message::YES},
        KeysCase{"YesNoCancelEnterOnNo",
                 Dlg_Message::MB_YESNOCANCEL,
                 {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return},
                 {TEXT, "Button: Yes", "Button: No"},
                 Dlg_Message::NO},
        KeysCase{"YesNoCancelEnterOnCancel",
                 Dlg_Message::MB_YESNOCANCEL,
                 {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return},
                 {TEXT, "Button: Yes", "Button: No", "Button: Cancel"},
                 Dlg_Message::CANCEL},
        KeysCase{"YesNoCancelEscape", Dlg_Message::MB_YESNOCANCEL, {Qt::Key_Escape}, {TEXT}, Dlg_Message::CANCEL},
        KeysCase{"YesNoEscapeDoesNothing", Dlg_Message::MB_YESNO, {Qt::Key_Escape}, {TEXT}, std::nullopt},
        KeysCase{"YesNoEnterOnNo",
                 Dlg_Message::MB_YESNO,
                 {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return},
                 {TEXT, "Button: Yes", "Button: No"},
                 Dlg_Message::NO},
        KeysCase{"YesNoSpaceOnYes", Dlg_Message::MB_YESNO, {Qt::Key_Tab, Qt::Key_Space}, {TEXT, "Button: Yes"},
                 Dlg_Message::YES},
        KeysCase{"NoButtons", 0, {Qt::Key_Return, Qt::Key_Escape}, {TEXT}, std::nullopt}),
    [](const testing::TestParamInfo<KeysCase>& info) { return std::string(info.param.name); });

using MessageBox = SpeakingFixture;

TEST_F(MessageBox, ALineIsALabelAndSeveralLinesATextAreaThatSaysThemUnbuffered) {
  Dlg_Message oneLine(nullptr, "", Dlg_Message::MB_OK);
  EXPECT_TRUE(dynamic_cast<SFocusableLabel*>(oneLine.getMessageComponent()));
  Dlg_Message lines(nullptr, "a\nbb\nccc", Dlg_Message::MB_YESNO);
  auto* area = dynamic_cast<STextArea*>(lines.getMessageComponent());
  ASSERT_TRUE(area);
  EXPECT_TRUE(area->isReadOnly());
  EXPECT_GE(area->width(), area->fontMetrics().horizontalAdvance("ccc"));
  EXPECT_THAT(printed(), HasSubstr("rows: 1 columns: 1\n"));
  EXPECT_THAT(printed(), HasSubstr("rows: 3 columns: 3\n"));
  lines.open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&lines));
  EXPECT_TRUE(area->hasFocus());
  QTest::keyClick(area, Qt::Key_Escape);
  EXPECT_TRUE(lines.isVisible());
  EXPECT_THAT(said(), ElementsAreArray({"a\nbb\nccc"}));
}

TEST_F(MessageBox, IsMarkedAsTheProgramsOwnSpeakingDialog) {
  Dlg_Message box(nullptr, "text", Dlg_Message::MB_OK);
  EXPECT_EQ(box.accessibleDescription(), "TAVU speaking dialog");
  EXPECT_EQ(box.accessibleDescription(), SDialog::ACCESSIBLE_DESCRIPTION);
  EXPECT_TRUE(box.isModal());
  EXPECT_EQ(box.windowTitle(), "");
  EXPECT_TRUE(box.findChild<QPushButton*>()->isDefault());
}

TEST_F(MessageBox, WithoutADisplayIsLoggedAndAnswersCancel) {
  SDialog::setLogFileName("dialogs.log");
  Dlg_Message box(nullptr, "No record found", Dlg_Message::MB_YESNO);
  EXPECT_EQ(box.show(), Dlg_Message::CANCEL);
  Dlg_Message::show(nullptr, "Library not loaded");
  EXPECT_THAT(printed(), HasSubstr("message: No record found\n"));
  EXPECT_THAT(printed(), HasSubstr("message: Library not loaded\n"));
  EXPECT_EQ(readAll(qEnvironmentVariable("XDG_STATE_HOME") + "/tavu/dialogs.log"),
            "No record found\nLibrary not loaded\n");
  SDialog::setLogFileName(QString());
}

}  // namespace
}  // namespace tavu::test
