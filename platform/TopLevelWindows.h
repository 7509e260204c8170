#pragma once

#include <xcb/xcb.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavu::platform {

// The top-level windows of the X display named by $DISPLAY, through a
// connection of its own. A top-level window is a client: the outermost
// window below a root that carries a WM_CLASS (a window manager's frames
// carry none).
class TopLevelWindows {
 public:
  TopLevelWindows();
  ~TopLevelWindows();
  TopLevelWindows(const TopLevelWindows&) = delete;
  TopLevelWindows& operator=(const TopLevelWindows&) = delete;

  // False when there is no display to look at.
  bool connected() const;

  std::vector<xcb_window_t> all();
  // The first one with that class and that title, an absent text matching
  // any; 0 when none does or when both are absent.
  xcb_window_t find(std::optional<std::string_view> className, std::optional<std::string_view> title);

  // The class name: the second string of WM_CLASS.
  std::string className(xcb_window_t window);
  // _NET_WM_NAME (UTF-8), or WM_NAME where a window has no other.
  std::string title(xcb_window_t window);
  bool isViewable(xcb_window_t window);
  // The process id (_NET_WM_PID) of the client that holds the keyboard
  // focus; absent when no client does or it names none.
  std::optional<uint32_t> focusedClientPid();
  // The raw bytes of a property; empty when the window has none.
  std::string property(xcb_window_t window, xcb_atom_t name);
  // A text property up to its first NUL.
  std::string text(xcb_window_t window, xcb_atom_t name);
  xcb_atom_t atom(std::string_view name);

 private:
  void collectClients(xcb_window_t window, int depth, std::vector<xcb_window_t>& clients);
  xcb_window_t parentOf(xcb_window_t window);

  xcb_connection_t* connection_ = nullptr;
  xcb_atom_t netWmName_ = XCB_ATOM_NONE;
};

}  // namespace tavu::platform
