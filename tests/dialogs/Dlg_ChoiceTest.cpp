// The choice of one item: spoken as it opens and as the choice moves, and
// answered by OK, Cancel, their mnemonics, Enter and Escape.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "dialogs/Dlg_Choice.h"
#include "speechui/SButton.h"
#include "speechui/SChoice.h"
#include "tests/speechui/SpeakingFixture.h"

namespace tavu::test {
namespace {

using testing::ElementsAre;

// Keys typed into the open dialog and the answer they give.
struct AnswerCase {
  const char* name;
  std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
  std::optional<int> chosen;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class ChoiceAnswers : public SpeakingFixture, public testing::WithParamInterface<AnswerCase> {};

TEST_P(ChoiceAnswers, EndTheDialogWithTheItemChosenOrNone) {
  Dlg_Choice dialog(nullptr, "Jump to Page", "Page", "Select page to jump to", {"1", "2", "3", "4", "5"}, 1);
  dialog.open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  EXPECT_EQ(QApplication::focusWidget(), &dialog.getChoice());
  for (const auto& [key, modifiers] : GetParam().keys) QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.getChosen(), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Dlg_Choice, ChoiceAnswers,
    testing::Values(AnswerCase{"EnterTakesTheFirstItemOffered", {{Qt::Key_Return, {}}}, 1},
                    AnswerCase{"DownThenEnter", {{Qt::Key_Down, {}}, {Qt::Key_Down, {}}, {Qt::Key_Return, {}}}, 3},
                    AnswerCase{"UpThenEnter", {{Qt::Key_Up, {}}, {Qt::Key_Return, {}}}, 0},
                    AnswerCase{"Escape", {{Qt::Key_Down, {}}, {Qt::Key_Escape, {}}}, std::nullopt},
                    AnswerCase{"CancelButton", {{Qt::Key_Tab, {}}, {Qt::Key_Tab, {}}, {Qt::Key_Space, {}}}, std::nullopt},
                    AnswerCase{"EscapeOnTheOkButton", {{Qt::Key_Tab, {}}, {Qt::Key_Escape, {}}}, std::nullopt}));

TEST_F(SpeakingFixture, AChoiceDialogSpeaksItsChoiceAsItOpensAndAsItMoves) {
  Dlg_Choice dialog(nullptr, "Jump to Page", "Page", "Select page to jump to", {"1", "2", "3"}, 0);
  EXPECT_EQ(dialog.windowTitle(), "Jump to Page");
  EXPECT_EQ(dialog.accessibleDescription(), SDialog::ACCESSIBLE_DESCRIPTION);
  EXPECT_EQ(dialog.findChild<QLabel*>()->text(), "Page");
  QStringList captions;
  for (const SButton* button : dialog.findChildren<SButton*>()) captions.append(button->text());
  EXPECT_EQ(captions, QStringList({"&OK", "&Cancel"}));
  said();
  dialog.open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QTest::keyClick(&dialog.getChoice(), Qt::Key_Down);
  QTest::keyClick(&dialog.getChoice(), Qt::Key_Tab);
  EXPECT_THAT(said(), ElementsAre("Combo Box Select page to jump to Selected 1", "2", "Button: OK"));
  dialog.reject();
}

}  // namespace
}  // namespace tavu::test
