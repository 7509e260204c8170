#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <string>
#include <vector>

namespace tavu::launcher {

// Looks for the main program's frame among the top-level windows of the X
// display named by $DISPLAY, through a connection of its own.
class MainFrameFinder {
 public:
  // The X11 class (the second string of WM_CLASS) of the main frame.
  static constexpr const char* MAIN_FRAME_CLASS = "com.norvane.kesto.Main$AFrame";

  explicit MainFrameFinder(std::string windowClass = MAIN_FRAME_CLASS);
  ~MainFrameFinder();
  MainFrameFinder(const MainFrameFinder&) = delete;
  MainFrameFinder& operator=(const MainFrameFinder&) = delete;

  // False when there is no display to look at.
  bool connected() const;

  // True when one of the viewable windows of process pid has the class: the
  // same class in another program is not that program's frame.
  bool hasViewableWindowOf(pid_t pid);

  // The viewable top-level windows that belong to process pid of this
  // machine, by their _NET_WM_PID and WM_CLIENT_MACHINE.
  std::vector<xcb_window_t> viewableWindowsOf(pid_t pid);

 private:
  std::vector<xcb_window_t> topLevelWindows();
  void collectClientWindows(xcb_window_t window, int depth, std::vector<xcb_window_t>& clients);
  std::string property(xcb_window_t window, xcb_atom_t name);
  bool isViewable(xcb_window_t window);
  bool hasClass(xcb_window_t window);
  bool belongsTo(xcb_window_t window, pid_t pid);

  std::string windowClass_;
  std::string hostName_;
  xcb_connection_t* connection_ = nullptr;
  xcb_atom_t netWmPid_ = XCB_ATOM_NONE;
};

}  // namespace tavu::launcher
