#include "native/zlt_braille/BrailleLog.h"

#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "platform/LogFile.h"

namespace tavu::zlt_braille {

namespace {
constexpr int kMaxLineLength = 1024;
}

void log(const char* format, ...) {
  char text[kMaxLineLength + 1];
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  if (length < 0) return;
  size_t size = static_cast<size_t>(length);
  if (length > kMaxLineLength) {
    // A cut line keeps its line end, so the next one starts a line of its own.
    const std::string_view whole(format);
    size = kMaxLineLength;
    if (!whole.empty() && whole.back() == '\n') text[size - 1] = '\n';
  }
  platform::appendToFile(platform::logFilePath("NorvaneTAVUCreator.log"), std::string_view(text, size));
}

}  // namespace tavu::zlt_braille
