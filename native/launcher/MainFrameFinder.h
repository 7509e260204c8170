#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <string>
#include <vector>

#include "platform/TopLevelWindows.h"

namespace tavu::launcher {

// Looks for the main program's frame among the top-level windows of the X
// display named by $DISPLAY.
class MainFrameFinder {
 public:
  // The X11 class (the second string of WM_CLASS) of the main frame.
  static constexpr const char* MAIN_FRAME_CLASS = "com.norvane.kesto.Main$AFrame";

  explicit MainFrameFinder(std::string windowClass = MAIN_FRAME_CLASS);

  // False when there is no display to look at.
  bool connected() const;

  // True when one of the viewable windows of process pid has the class: the
  // same class in another program is not that program's frame.
  bool hasViewableWindowOf(pid_t pid);

  // The viewable top-level windows that belong to process pid of this
  // machine, by their _NET_WM_PID and WM_CLIENT_MACHINE.
  std::vector<xcb_window_t> viewableWindowsOf(pid_t pid);

 private:
  bool belongsTo(xcb_window_t window, pid_t pid);

  std::string windowClass_;
  std::string hostName_;
  platform::TopLevelWindows windows_;
  xcb_atom_t netWmPid_ = XCB_ATOM_NONE;
};

}  // namespace tavu::launcher
