#include "native/launcher/MainFrameFinder.h"

#include <unistd.h>

#include <cstring>

namespace tavu::launcher {

namespace {

std::string localHostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace

MainFrameFinder::MainFrameFinder(std::string windowClass)
    : windowClass_(std::move(windowClass)), hostName_(localHostName()) {
  if (windows_.connected()) netWmPid_ = windows_.atom("_NET_WM_PID");
}

bool MainFrameFinder::connected() const { return windows_.connected(); }

bool MainFrameFinder::hasViewableWindowOf(pid_t pid) {
  for (const xcb_window_t window : viewableWindowsOf(pid))
    if (windows_.className(window) == windowClass_) return true;
  return false;
}

std::vector<xcb_window_t> MainFrameFinder::viewableWindowsOf(pid_t pid) {
  std::vector<xcb_window_t> windows;
  for (const xcb_window_t window : windows_.all())
    if (windows_.isViewable(window) && belongsTo(window, pid)) windows.push_back(window);
  return windows;
}

// A process id tells the program only on the machine that runs it.
bool MainFrameFinder::belongsTo(xcb_window_t window, pid_t pid) {
  const std::string pidValue = windows_.property(window, netWmPid_);
  if (pidValue.size() != sizeof(uint32_t)) return false;
  uint32_t windowPid = 0;
  std::memcpy(&windowPid, pidValue.data(), sizeof windowPid);
  if (windowPid != static_cast<uint32_t>(pid)) return false;
  return !hostName_.empty() && windows_.text(window, XCB_ATOM_WM_CLIENT_MACHINE) == hostName_;
}

}  // namespace tavu::launcher
