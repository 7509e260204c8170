#include "util/TextLines.h"

namespace tavu {

QStringList splitLines(const QString& text) {
  QStringList lines;
  QString line;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == u'\r' || c == u'\n') {
      lines.append(line);
      line.clear();
      if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
    } else {
      line.append(c);
    }
  }
  if (!line.isEmpty()) lines.append(line);
  return lines;
}

}  // namespace tavu
