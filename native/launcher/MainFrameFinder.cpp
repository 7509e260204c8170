#include "native/launcher/MainFrameFinder.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace tavu::launcher {

namespace {

// Window managers put each client into frames of their own; a client lies
// at most this deep below the root.
constexpr int MAX_FRAME_DEPTH = 4;

// The reply to a request, or null; an error reply is dropped here rather
// than left queued on the connection.
template <typename Fetch, typename Cookie>
auto replyOf(xcb_connection_t* connection, Fetch fetch, Cookie cookie) {
  xcb_generic_error_t* error = nullptr;
  auto* reply = fetch(connection, cookie, &error);
  std::free(error);
  return std::unique_ptr<std::remove_pointer_t<decltype(reply)>, decltype(&std::free)>(reply, &std::free);
}

// The text of a property up to its first NUL.
std::string firstString(const std::string& text) { return text.substr(0, text.find('\0')); }

std::string localHostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace

MainFrameFinder::MainFrameFinder(std::string windowClass)
    : windowClass_(std::move(windowClass)), hostName_(localHostName()) {
  connection_ = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection_)) return;
  const char name[] = "_NET_WM_PID";
  auto atom = replyOf(connection_, xcb_intern_atom_reply, xcb_intern_atom(connection_, 0, sizeof name - 1, name));
  if (atom) netWmPid_ = atom->atom;
}

MainFrameFinder::~MainFrameFinder() { xcb_disconnect(connection_); }

bool MainFrameFinder::connected() const { return connection_ && !xcb_connection_has_error(connection_); }

bool MainFrameFinder::hasViewableWindowOf(pid_t pid) {
  for (const xcb_window_t window : viewableWindowsOf(pid))
    if (hasClass(window)) return true;
  return false;
}

std::vector<xcb_window_t> MainFrameFinder::viewableWindowsOf(pid_t pid) {
  std::vector<xcb_window_t> windows;
  if (!connected()) return windows;
  for (const xcb_window_t window : topLevelWindows())
    if (isViewable(window) && belongsTo(window, pid)) windows.push_back(window);
  return windows;
}

std::vector<xcb_window_t> MainFrameFinder::topLevelWindows() {
  std::vector<xcb_window_t> clients;
  for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)); screen.rem; xcb_screen_next(&screen))
    collectClientWindows(screen.data->root, 0, clients);
  return clients;
}

// A client is the outermost window that carries a WM_CLASS; frames of a
// window manager carry none.
void MainFrameFinder::collectClientWindows(xcb_window_t window, int depth, std::vector<xcb_window_t>& clients) {
  if (depth >= MAX_FRAME_DEPTH) return;
  auto tree = replyOf(connection_, xcb_query_tree_reply, xcb_query_tree(connection_, window));
  if (!tree) return;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    if (!property(children[i], XCB_ATOM_WM_CLASS).empty())
      clients.push_back(children[i]);
    else
      collectClientWindows(children[i], depth + 1, clients);
  }
}

std::string MainFrameFinder::property(xcb_window_t window, xcb_atom_t name) {
  constexpr uint32_t MAX_WORDS = 1024;
  auto reply = replyOf(connection_, xcb_get_property_reply,
                       xcb_get_property(connection_, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, MAX_WORDS));
  if (!reply) return {};
  const auto* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
  return std::string(value, static_cast<size_t>(xcb_get_property_value_length(reply.get())));
}

bool MainFrameFinder::isViewable(xcb_window_t window) {
  auto attributes =
      replyOf(connection_, xcb_get_window_attributes_reply, xcb_get_window_attributes(connection_, window));
  return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// WM_CLASS holds the instance name and the class name, each ended by a NUL.
bool MainFrameFinder::hasClass(xcb_window_t window) {
  const std::string names = property(window, XCB_ATOM_WM_CLASS);
  const size_t end = names.find('\0');
  if (end == std::string::npos) return false;
  return firstString(names.substr(end + 1)) == windowClass_;
}

// A process id tells the program only on the machine that runs it.
bool MainFrameFinder::belongsTo(xcb_window_t window, pid_t pid) {
  const std::string pidValue = property(window, netWmPid_);
  if (pidValue.size() != sizeof(uint32_t)) return false;
  uint32_t windowPid = 0;
  std::memcpy(&windowPid, pidValue.data(), sizeof windowPid);
  if (windowPid != static_cast<uint32_t>(pid)) return false;
  return !hostName_.empty() && firstString(property(window, XCB_ATOM_WM_CLIENT_MACHINE)) == hostName_;
}

}  // namespace tavu::launcher
