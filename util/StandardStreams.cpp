#include "util/StandardStreams.h"

#include <cxxabi.h>
#include <unistd.h>

#include <QtGlobal>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <streambuf>
#include <typeinfo>

namespace tavu {

namespace {

class DescriptorPrintStream : public PrintStream {
 public:
  explicit DescriptorPrintStream(int fd) : fd_(fd) {}
  void write(QByteArrayView bytes) override {
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
      const ssize_t written = ::write(fd_, data, static_cast<size_t>(left));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return;
      data += written;
      left -= written;
    }
  }

 private:
  int fd_;
};

// Unbuffered: every character reaches the stream at once, which does its
// own line buffering.
class PrintStreamBuffer : public std::streambuf {
 public:
  explicit PrintStreamBuffer(PrintStream& (*stream)()) : stream_(stream) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    stream_().write(QByteArrayView(&byte, 1));
    return c;
  }
  std::streamsize xsputn(const char* data, std::streamsize count) override {
    stream_().write(QByteArrayView(data, static_cast<qsizetype>(count)));
    return count;
  }

 private:
  PrintStream& (*stream_)();
};

DescriptorPrintStream standardOutput(STDOUT_FILENO);
DescriptorPrintStream standardError(STDERR_FILENO);
std::atomic<PrintStream*> currentOutput{&standardOutput};
std::atomic<PrintStream*> currentError{&standardError};

PrintStreamBuffer outputBuffer(&out);
PrintStreamBuffer errorBuffer(&err);
std::streambuf* originalCoutBuffer = nullptr;
std::streambuf* originalCerrBuffer = nullptr;

void messageToError(QtMsgType, const QMessageLogContext&, const QString& message) {
  err().write((message + u'\n').toUtf8());
}

}  // namespace

PrintStream& out() { return *currentOutput.load(); }
PrintStream& err() { return *currentError.load(); }

void redirectStandardStreams(PrintStream* output, PrintStream* error) {
  std::cout.flush();
  std::cerr.flush();
  if (!originalCoutBuffer) {
    originalCoutBuffer = std::cout.rdbuf();
    originalCerrBuffer = std::cerr.rdbuf();
  }
  currentOutput = output ? output : &standardOutput;
  currentError = error ? error : &standardError;
  std::cout.rdbuf(output ? &outputBuffer : originalCoutBuffer);
  std::cerr.rdbuf(error ? &errorBuffer : originalCerrBuffer);
  qInstallMessageHandler(error ? messageToError : nullptr);
}

QString describeException(const std::exception& exception) {
  const char* mangled = typeid(exception).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   std::free);
  const QString type = QString::fromUtf8(status == 0 && demangled ? demangled.get() : mangled);
  return type + ": " + QString::fromUtf8(exception.what());
}

void printException(const std::exception& exception) {
  err().write((describeException(exception) + u'\n').toUtf8());
}

}  // namespace tavu
