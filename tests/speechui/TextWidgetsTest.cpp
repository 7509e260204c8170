// The speaking text field and text area: the echo of typed characters and
// of the caret, the focus announcement, Home and End.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTest>

#include "speechui/CaretEcho.h"
#include "speechui/STextArea.h"
#include "speechui/STextField.h"
#include "tests/speechui/SpeakingFixture.h"

namespace tavu::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using TextField = SpeakingFixture;

TEST_F(TextField, EchoesTypedCharactersInLowerCaseWithWordsForBlankAndHyphen) {
  useCatalogue("#KEY\ndash = Strich\nspace = space\n");
  auto* field = add(new STextField);
  focus(field);
  said();
  QTest::keyClicks(field, "A");
  QTest::keyClick(field, Qt::Key_Space);
  QTest::keyClick(field, Qt::Key_Minus);
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(field->text(), "A -");
  EXPECT_THAT(said(), ElementsAre("a", "space", "Strich"));
}

TEST_F(TextField, SaysItsDescriptionAndTheFirstEightyCharactersOnFocus) {
  const QString text = QString(60, u'a') + QString(40, u'b');
  auto* described = add(new STextField(text, "Pan Step"));
  auto* plain = add(new STextField("plain"));
  focus(described);
  EXPECT_EQ(field.text(), "Pan Step: " + text.left(80));
  focus(plain);
  EXPECT_THAT(said(), ElementsAre("Pan Step: " + text.left(80), "plain"));
  EXPECT_EQ(described->selectedText(), "");
}

TEST_F(TextField, EchoesTheCharacterAtTheCaretAndSaysItsWholeTextOnHomeAndEnd) {
  auto* input = add(new STextField("abc", "Pan Step"));
  focus(input);
  QTest::keyClick(input, Qt::Key_Home);
  QTest::keyClick(input, Qt::Key_Right);
  EXPECT_EQ(field.text(), "Pan Step: abc");
  EXPECT_EQ(field.selection(), std::make_pair(11, 12));
  QTest::keyClick(input, Qt::Key_End);
  EXPECT_THAT(said(), ElementsAre("Pan Step: abc", "abc", "Pan Step: abc", "b", "bc", "Pan Step: abc"));
}

TEST_F(TextField, TypingInTheMiddleSaysOnlyTheTypedCharacterAndBackspaceEchoesTheCaret) {
  auto* input = add(new STextField("ac"));
  focus(input);
  QTest::keyClick(input, Qt::Key_Home);
  QTest::keyClick(input, Qt::Key_Right);
  said();
  QTest::keyClick(input, Qt::Key_B);
  EXPECT_EQ(input->text(), "abc");
  EXPECT_EQ(field.text(), "abc");
  QTest::keyClick(input, Qt::Key_Backspace);
  EXPECT_THAT(said(), ElementsAre("b", "c"));
}

TEST_F(TextField, TypingAtTheEndSaysOnlyTheTypedCharacter) {
  auto* input = add(new STextField("ab"));
  focus(input);
  QTest::keyClick(input, Qt::Key_End);
  said();
  QTest::keyClick(input, Qt::Key_C);
  EXPECT_THAT(said(), ElementsAre("c"));
}

using TextArea = SpeakingFixture;

TEST_F(TextArea, SaysItsDescriptionAndTextOnFocusAndAllOfItOnEnd) {
  const QString text(20000, u'x');
  auto* area = add(new STextArea(text, "Overview ", 3, 20));
  focus(area);
  EXPECT_EQ(field.text(), text);
  QTest::keyClick(area, Qt::Key_End);
  EXPECT_THAT(said(), ElementsAre("Overview " + text, text));
}

TEST_F(TextArea, AWordJumpSaysAndShowsTheWordAndAStepSaysOnlyTheCharacter) {
  auto* area = add(new STextArea("one two three", "", 1, 20));
  area->makeReadOnly();
  focus(area);
  QTest::keyClick(area, Qt::Key_Right);
  QTest::keyClick(area, Qt::Key_Left);
  EXPECT_EQ(field.text(), "one two three");
  QTest::keyClick(area, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(field.text(), "one ");
  QTest::keyClick(area, Qt::Key_Right);
  EXPECT_THAT(said(), ElementsAre("one two three", "o", "one ", "w"));
  EXPECT_EQ(area->toPlainText(), "one two three");
}

TEST_F(TextArea, TypingInTheMiddleSaysOnlyTheTypedCharacter) {
  auto* area = add(new STextArea("ac", "", 1, 20));
  focus(area);
  QTest::keyClick(area, Qt::Key_Right);
  said();
  QTest::keyClick(area, Qt::Key_B);
  QTest::keyClick(area, Qt::Key_Minus);
  EXPECT_EQ(area->toPlainText(), "ab-c");
  EXPECT_THAT(said(), ElementsAre("b", "dash"));
}

TEST(TextAreaSize, IsNeverNarrowerThanItsLongestLine) {
  STextArea area("a\nbb\nccc", "", 3, 1);
  STextArea wider("a\nbb\nccc", "", 3, 30);
  EXPECT_GT(wider.sizeHint().width(), area.sizeHint().width());
  EXPECT_GE(area.sizeHint().width(), area.fontMetrics().horizontalAdvance("xxx"));
}

struct CharacterCase {
  char16_t character;
  const char* spoken;
};

class SpokenCharacter : public testing::TestWithParam<CharacterCase> {};

TEST_P(SpokenCharacter, ControlCharactersAreNeverSpoken) {
  EXPECT_EQ(CaretEcho::spokenCharacter(QChar(GetParam().character), "space", "dash").value_or("<none>"),
            GetParam().spoken);
}

INSTANTIATE_TEST_SUITE_P(
    CaretEcho, SpokenCharacter,
    testing::Values(CharacterCase{u'Q', "q"}, CharacterCase{u' ', "space"}, CharacterCase{u'-', "dash"},
                    CharacterCase{u'\t', "<none>"}, CharacterCase{u'\n', "<none>"}, CharacterCase{0, "<none>"},
                    CharacterCase{127, "<none>"}, CharacterCase{159, "<none>"}, CharacterCase{160, "\u00a0"},
                    CharacterCase{u'\u00c4', "\u00e4"}));

struct MoveCase {
  int from, to;
  bool stillGivesCharAtCaret;
  int start, end;
};

class CaretRange : public testing::TestWithParam<MoveCase> {};

TEST_P(CaretRange, IsTheCharacterAtTheCaretForOneStepElseTheTextPassedOver) {
  const MoveCase& c = GetParam();
  CaretEcho echo(c.stillGivesCharAtCaret);
  EXPECT_FALSE(echo.moveTo(c.from));
  const std::optional<CaretEcho::Range> range = echo.moveTo(c.to);
  ASSERT_TRUE(range);
  EXPECT_EQ(std::make_pair(range->start, range->end), std::make_pair(c.start, c.end));
}

INSTANTIATE_TEST_SUITE_P(CaretEcho, CaretRange,
                         testing::Values(MoveCase{0, 1, true, 1, 2}, MoveCase{2, 1, true, 1, 2},
                                         MoveCase{0, 4, true, 0, 4}, MoveCase{7, 3, false, 3, 7},
                                         MoveCase{2, 2, true, 2, 3}, MoveCase{2, 2, false, 2, 2}));

TEST(CaretEchoText, IsEmptyOutsideTheText) {
  EXPECT_EQ(CaretEcho::textOf("abc", {3, 4}), "");
  EXPECT_EQ(CaretEcho::textOf("abc", {1, 3}), "bc");
  EXPECT_EQ(CaretEcho::textOf("abc", {-1, 1}), "");
}

}  // namespace
}  // namespace tavu::test
