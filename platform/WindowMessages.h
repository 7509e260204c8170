#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Window messages between processes of one user. A window of a class is a
// message endpoint: a Unix domain socket <runtime>/tavu/<class>/<pid>.sock
// in folders only this user may enter; both ends check that the peer runs
// as the same user.
namespace tavu::platform {

inline constexpr uint32_t WM_CREATE = 1;
inline constexpr uint32_t WM_DESTROY = 2;
inline constexpr uint32_t WM_CLOSE = 16;
inline constexpr uint32_t WM_USER = 1024;

struct WindowMessage {
  uint32_t number = 0;
  uint32_t wParam = 0;
  int32_t lParam = 0;
};

// A window: its class and the process that owns it (a process has at most
// one window of a class). The process id doubles as the window's handle.
struct WindowAddress {
  std::string windowClass;
  int32_t processId = 0;
  bool operator==(const WindowAddress&) const = default;
};

// A window of the class that answers; none when there is none. Endpoints
// left behind by ended processes are removed on the way.
std::optional<WindowAddress> findWindow(const std::string& windowClass);

// Whether the window's endpoint still answers.
bool isWindow(const WindowAddress& window);

// Delivers the message and waits until the window's procedure has returned
// its result; none when the window does not exist, refuses the message or
// goes away before it answers.
std::optional<int32_t> sendMessage(const WindowAddress& window, const WindowMessage& message);

// Queues the message for the window and returns at once; false when the
// window does not exist.
bool postMessage(const WindowAddress& window, const WindowMessage& message);

}  // namespace tavu::platform
