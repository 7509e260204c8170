#pragma once

#include <QByteArrayView>
#include <QString>

namespace tavu {

// A destination of the program's standard output or error. Texts printed
// whole go through print/println; everything else printed (numbers, empty
// lines, exception reports, std::cout) arrives as bytes through write.
class PrintStream {
 public:
  virtual ~PrintStream() = default;
  virtual void print(const QString& text) { write(text.toUtf8()); }
  virtual void println(const QString& text) { write((text + u'\n').toUtf8()); }
  void println() { write("\n"); }
  virtual void write(QByteArrayView bytes) = 0;
  virtual void flush() {}
};

}  // namespace tavu
