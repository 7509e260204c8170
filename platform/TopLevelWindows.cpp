#include "platform/TopLevelWindows.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>

namespace tavu::platform {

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

std::string firstString(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

}  // namespace

TopLevelWindows::TopLevelWindows() : connection_(xcb_connect(nullptr, nullptr)) {
  if (connected()) netWmName_ = atom("_NET_WM_NAME");
}

TopLevelWindows::~TopLevelWindows() { xcb_disconnect(connection_); }

bool TopLevelWindows::connected() const { return connection_ && !xcb_connection_has_error(connection_); }

std::vector<xcb_window_t> TopLevelWindows::all() {
  std::vector<xcb_window_t> clients;
  if (!connected()) return clients;
  for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)); screen.rem; xcb_screen_next(&screen))
    collectClients(screen.data->root, 0, clients);
  return clients;
}

xcb_window_t TopLevelWindows::find(std::optional<std::string_view> className, std::optional<std::string_view> title) {
  if (!className && !title) return 0;
  for (const xcb_window_t window : all())
    if ((!className || this->className(window) == *className) && (!title || this->title(window) == *title))
      return window;
  return 0;
}

void TopLevelWindows::collectClients(xcb_window_t window, int depth, std::vector<xcb_window_t>& clients) {
  if (depth >= MAX_FRAME_DEPTH) return;
  auto tree = replyOf(connection_, xcb_query_tree_reply, xcb_query_tree(connection_, window));
  if (!tree) return;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    if (!property(children[i], XCB_ATOM_WM_CLASS).empty())
      clients.push_back(children[i]);
    else
      collectClients(children[i], depth + 1, clients);
  }
}

// WM_CLASS holds the instance name and the class name, each ended by a NUL.
std::string TopLevelWindows::className(xcb_window_t window) {
  const std::string names = property(window, XCB_ATOM_WM_CLASS);
  const size_t end = names.find('\0');
  if (end == std::string::npos) return {};
  return firstString(std::string_view(names).substr(end + 1));
}

std::string TopLevelWindows::title(xcb_window_t window) {
  if (netWmName_ != XCB_ATOM_NONE)
    if (std::string name = text(window, netWmName_); !name.empty()) return name;
  return text(window, XCB_ATOM_WM_NAME);
}

bool TopLevelWindows::isViewable(xcb_window_t window) {
  auto attributes =
      replyOf(connection_, xcb_get_window_attributes_reply, xcb_get_window_attributes(connection_, window));
  return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The focus may rest on a window inside the client: the client is the
// nearest window up the tree that names its process.
std::optional<uint32_t> TopLevelWindows::focusedClientPid() {
  if (!connected()) return std::nullopt;
  auto focus = replyOf(connection_, xcb_get_input_focus_reply, xcb_get_input_focus(connection_));
  if (!focus) return std::nullopt;
  const xcb_atom_t netWmPid = atom("_NET_WM_PID");
  for (xcb_window_t window = focus->focus; window > XCB_INPUT_FOCUS_POINTER_ROOT; window = parentOf(window)) {
    const std::string pid = property(window, netWmPid);
    if (pid.size() == sizeof(uint32_t)) {
      uint32_t value = 0;
      std::memcpy(&value, pid.data(), sizeof value);
      return value;
    }
  }
  return std::nullopt;
}

// 0 at a root.
xcb_window_t TopLevelWindows::parentOf(xcb_window_t window) {
  auto tree = replyOf(connection_, xcb_query_tree_reply, xcb_query_tree(connection_, window));
  return tree && tree->root != window ? tree->parent : xcb_window_t{0};
}

std::string TopLevelWindows::property(xcb_window_t window, xcb_atom_t name) {
  constexpr uint32_t MAX_WORDS = 1024;
  auto reply = replyOf(connection_, xcb_get_property_reply,
                       xcb_get_property(connection_, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, MAX_WORDS));
  if (!reply) return {};
  const auto* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
  return std::string(value, static_cast<size_t>(xcb_get_property_value_length(reply.get())));
}

std::string TopLevelWindows::text(xcb_window_t window, xcb_atom_t name) {
  return firstString(property(window, name));
}

xcb_atom_t TopLevelWindows::atom(std::string_view name) {
  auto reply = replyOf(connection_, xcb_intern_atom_reply,
                       xcb_intern_atom(connection_, 0, static_cast<uint16_t>(name.size()), name.data()));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace tavu::platform
