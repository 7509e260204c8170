#include "platform/WindowMessages.h"

#include <dirent.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <vector>

#include "platform/MessageEndpoint.h"

namespace tavu::platform {

namespace {

using namespace endpoint;

// Process ids of the endpoints in folder, lowest first.
std::vector<int32_t> endpointProcessIds(const std::string& folder) {
  std::vector<int32_t> ids;
  DIR* directory = opendir(folder.c_str());
  if (!directory) return ids;
  while (const dirent* entry = readdir(directory)) {
    const std::string_view name(entry->d_name);
    constexpr std::string_view suffix = ".sock";
    if (name.size() <= suffix.size() || !name.ends_with(suffix)) continue;
    int32_t id = 0;
    const auto digits = name.substr(0, name.size() - suffix.size());
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (error == std::errc() && end == digits.data() + digits.size() && id > 0) ids.push_back(id);
  }
  closedir(directory);
  std::sort(ids.begin(), ids.end());
  return ids;
}

bool deliver(const WindowAddress& window, const WindowMessage& message, Delivery delivery, int32_t* result) {
  const int fd = connectTo(window);
  if (fd < 0) return false;
  const RequestFrame frame{FRAME_MAGIC, static_cast<uint32_t>(delivery), message.number, message.wParam,
                           message.lParam};
  bool delivered = sendPacket(fd, &frame, sizeof(frame));
  if (delivered && delivery == Delivery::SENT) {
    ReplyFrame reply{};
    ssize_t received;
    do {
      received = recv(fd, &reply, sizeof(reply), MSG_TRUNC);
    } while (received < 0 && errno == EINTR);
    delivered = received == static_cast<ssize_t>(sizeof(reply)) && reply.magic == FRAME_MAGIC;
    *result = reply.result;
  }
  close(fd);
  return delivered;
}

}  // namespace

std::optional<WindowAddress> findWindow(const std::string& windowClass) {
  const std::string folder = classFolder(windowClass);
  if (folder.empty()) return std::nullopt;
  for (const int32_t id : endpointProcessIds(folder)) {
    WindowAddress window{windowClass, id};
    const int fd = connectTo(window);
    if (fd >= 0) {
      close(fd);
      return window;
    }
    // Nobody listens any more: its process ended without removing it.
    if (errno == ECONNREFUSED) unlink(socketPath(folder, id).c_str());
  }
  return std::nullopt;
}

bool isWindow(const WindowAddress& window) {
  const int fd = connectTo(window);
  if (fd < 0) return false;
  close(fd);
  return true;
}

std::optional<int32_t> sendMessage(const WindowAddress& window, const WindowMessage& message) {
  int32_t result = 0;
  if (!deliver(window, message, Delivery::SENT, &result)) return std::nullopt;
  return result;
}

bool postMessage(const WindowAddress& window, const WindowMessage& message) {
  return deliver(window, message, Delivery::POSTED, nullptr);
}

}  // namespace tavu::platform
