#include "speechui/CaretEcho.h"

#include <algorithm>

namespace tavu {

std::optional<CaretEcho::Range> CaretEcho::moveTo(int position) {
  const int old = std::exchange(oldLocation, position);
  if (old == -1) return std::nullopt;
  if (std::abs(position - old) == 1) return Range{position, position + 1};
  if (old == position && stillGivesCharAtCaret) return Range{position, position + 1};
  return Range{std::min(old, position), std::max(old, position)};
}

QString CaretEcho::textOf(const QString& text, Range range) {
  if (range.start < 0 || range.end > text.size() || range.start >= range.end) return {};
  return text.mid(range.start, range.end - range.start);
}

bool CaretEcho::isControlCharacter(QChar character) {
  const char16_t code = character.unicode();
  return code < 32 || (code >= 127 && code <= 159);
}

bool CaretEcho::insertsText(const QString& typed) {
  return std::any_of(typed.begin(), typed.end(), [](QChar character) { return !isControlCharacter(character); });
}

std::optional<QString> CaretEcho::spokenCharacter(QChar character, const QString& spaceWord,
                                                  const QString& dashWord) {
  if (isControlCharacter(character)) return std::nullopt;
  const char16_t code = character.unicode();
  if (code == u' ') return spaceWord;
  if (code == u'-') return dashWord;
  return QString(character.toLower());
}

}  // namespace tavu
