#pragma once

// The wire format and socket helpers shared by the two ends of window
// messages (WindowMessages.cpp, MessageWindow.cpp); not for other code.

#include <sys/un.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/WindowMessages.h"

namespace tavu::platform::endpoint {

inline constexpr uint32_t FRAME_MAGIC = 0x4D564154;  // "TAVM"

enum class Delivery : uint32_t { SENT = 1, POSTED = 2 };

// One request is one packet of exactly this size.
struct RequestFrame {
  uint32_t magic;
  uint32_t delivery;
  uint32_t number;
  uint32_t wParam;
  int32_t lParam;
};

struct ReplyFrame {
  uint32_t magic;
  int32_t result;
};

// <runtime>/tavu/<class>, created private; "" when the class name is not a
// plain file name or the folder cannot be made private.
std::string classFolder(const std::string& windowClass);

std::string socketPath(const std::string& folder, int32_t processId);

// The socket address of path; none when the path is too long for one.
std::optional<sockaddr_un> socketAddress(const std::string& path);

// True when the process at the other end of the connected socket runs as
// this process's effective user.
bool peerIsSameUser(int fd);

// A connected socket to the window, its peer checked; -1 with errno set
// (ECONNREFUSED for an endpoint whose process has gone).
int connectTo(const WindowAddress& window);

// Sends one whole packet, never raising SIGPIPE; false when it did not go.
bool sendPacket(int fd, const void* data, size_t size);

}  // namespace tavu::platform::endpoint
