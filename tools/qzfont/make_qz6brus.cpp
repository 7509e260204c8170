// Writes the default braille font, the six-dot North American Braille
// ASCII table: make_qz6brus <file>. The repository keeps its output as
// data/lib/qzfonts/Qz6brus.qz, and a test checks that the two agree.
#include <QByteArray>
#include <QString>
#include <cstdio>

#include "tools/qzfont/BrailleAsciiFont.h"
#include "util/WholeFile.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
    return 2;
  }
  const std::string font = tavu::qzfont::brailleAsciiFont();
  QString error;
  if (!tavu::writeWholeFile(QString::fromLocal8Bit(argv[1]),
                            QByteArray(font.data(), static_cast<qsizetype>(font.size())), &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
