#include "util/WhiteSpace.h"

namespace tavu {

bool isWhiteSpace(QChar c) {
  const char16_t code = c.unicode();
  if ((code >= 9 && code <= 13) || (code >= 0x1C && code <= 0x1F)) return true;
  if (code == 0x00A0 || code == 0x2007 || code == 0x202F) return false;
  const auto category = c.category();
  return category == QChar::Separator_Space || category == QChar::Separator_Line ||
         category == QChar::Separator_Paragraph;
}

QString stripWhiteSpace(const QString& text) {
  qsizetype begin = 0, end = text.size();
  while (begin < end && isWhiteSpace(text.at(begin))) ++begin;
  while (end > begin && isWhiteSpace(text.at(end - 1))) --end;
  return text.mid(begin, end - begin);
}

}  // namespace tavu
