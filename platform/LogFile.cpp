#include "platform/LogFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Folders.h"

namespace tavu::platform {

std::string logFilePath(const std::string& fileName) {
  const std::string folder = stateFolder();
  return folder.empty() ? std::string() : folder + "/" + fileName;
}

bool writeToDescriptor(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

bool appendToFile(const std::string& path, std::string_view text) {
  if (path.empty()) return false;
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool ok = writeToDescriptor(fd, text);
  return close(fd) == 0 && ok;
}

std::string systemErrorText(std::string_view message, int error) {
  return std::string(message) + std::strerror(error) + "[error#:" + std::to_string(error) + "]";
}

bool appendLogLine(const std::string& fileName, std::string_view line) {
  std::string text(line);
  text += '\n';
  return appendToFile(logFilePath(fileName), text);
}

}  // namespace tavu::platform
