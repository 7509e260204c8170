#pragma once

#include <QString>
#include <optional>

namespace tavu {

// What the speaking text widgets say for the caret and for typed
// characters: the range of text the caret passed over since the last
// position seen, and the spoken form of one character.
class CaretEcho {
 public:
  struct Range {
    int start, end;
  };

  // A move of no distance gives the character at the caret when
  // stillGivesCharAtCaret is set, else an empty range.
  explicit CaretEcho(bool stillGivesCharAtCaret) : stillGivesCharAtCaret(stillGivesCharAtCaret) {}

  // The range passed over on the way to position; none for the first
  // position seen, which is only recorded.
  std::optional<Range> moveTo(int position);
  // The text of the range; empty when it lies outside the text.
  static QString textOf(const QString& text, Range range);
  // Codes 0 to 31 and 127 to 159, which are never spoken.
  static bool isControlCharacter(QChar character);
  // True when the typed text holds a character that goes into the text.
  static bool insertsText(const QString& typed);
  // The spoken form of a character: none for a control character, the
  // given words for a blank and a hyphen, else the character in lower case.
  static std::optional<QString> spokenCharacter(QChar character, const QString& spaceWord, const QString& dashWord);

 private:
  bool stillGivesCharAtCaret;
  int oldLocation = -1;
};

}  // namespace tavu
