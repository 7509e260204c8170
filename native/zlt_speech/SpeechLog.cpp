#include "native/zlt_speech/SpeechLog.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <string_view>

#include "platform/LogFile.h"

namespace tavu::zlt_speech {

void logLine(const char* format, ...) {
  char line[1024];
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(line, sizeof(line), format, arguments);
  va_end(arguments);
  if (length < 0) return;
  const std::string_view text(line, std::min<size_t>(static_cast<size_t>(length), sizeof(line) - 1));
  if (platform::appendToFile(platform::logFilePath("NorvaneTAVUSpeech.log"), text))
    platform::writeToDescriptor(STDOUT_FILENO, text);
}

}  // namespace tavu::zlt_speech
