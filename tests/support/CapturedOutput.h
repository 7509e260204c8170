#pragma once

#include <QMutex>
#include <QString>

#include "util/PrintStream.h"
#include "util/StandardStreams.h"

namespace tavu::test {

// Collects what the program prints on standard output and error while it
// lives.
class CapturedOutput : public PrintStream {
 public:
  CapturedOutput() { redirectStandardStreams(this, this); }
  ~CapturedOutput() override { redirectStandardStreams(nullptr, nullptr); }
  void write(QByteArrayView bytes) override {
    QMutexLocker lock(&mutex_);
    text_ += QString::fromUtf8(bytes);
  }
  QString text() const {
    QMutexLocker lock(&mutex_);
    return text_;
  }

 private:
  mutable QMutex mutex_;
  QString text_;
};

}  // namespace tavu::test
