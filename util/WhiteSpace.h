#pragma once

#include <QChar>
#include <QString>

namespace tavu {

// White space as the program means it: the ASCII controls 9 to 13 and 0x1C
// to 0x1F, and the Unicode space, line and paragraph separators except the
// no-break spaces U+00A0, U+2007 and U+202F.
bool isWhiteSpace(QChar c);

// The text without leading and trailing white space.
QString stripWhiteSpace(const QString& text);

}  // namespace tavu
