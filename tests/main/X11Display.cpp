/*
 * Puts questions about windows and the screen to the X server over the test's own connection. The
 * queries send a request and block for its reply at once, so an answer shows the server's state at
 * that moment; a failed one gives an empty or false result. Check connected() first: without a
 * connection screen_ stays null, and the methods that use the root window or the screen's size
 * dereference it.
 */
#include "tests/main/X11Display.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace tavu::test {

namespace {

// xcb allocates replies with malloc, so they are released with free; a null reply is skipped by
// unique_ptr.
template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply) {
  return {reply, &std::free};
}

}  // namespace

// xcb_connect returns a non-null connection even on failure, so the error flag decides. screen_
// points into the connection's own setup data and must not be freed.
X11Display::X11Display() : connection_(xcb_connect(nullptr, nullptr)) {
  if (connected()) screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
}

X11Display::~X11Display() { xcb_disconnect(connection_); }

bool X11Display::connected() const { return !xcb_connection_has_error(connection_); }

xcb_atom_t X11Display::atom(const char* name) {
  const auto reply = owned(xcb_intern_atom_reply(
      connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

QString X11Display::windowClassOf(xcb_window_t window) {
  const auto reply = owned(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr));
  if (!reply) return {};
  const QByteArray names(static_cast<const char*>(xcb_get_property_value(reply.get())),
                         xcb_get_property_value_length(reply.get()));
  // WM_CLASS holds two null-terminated strings: "host\0Host\0" splits into "host", "Host" and "",
  // and index 1 is the class. value() gives an empty string if it is absent.
  return QString::fromLatin1(names.split('\0').value(1));
}

// A depth-24 screen's pixels come as 32-bit words, blue first.
QImage X11Display::screenshot() {
  const auto reply = owned(xcb_get_image_reply(
      connection_,
      xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, screen_->root, 0, 0, screen_->width_in_pixels,
                    screen_->height_in_pixels, ~0u),
      nullptr));
  if (!reply || reply->depth != 24) return {};
  const QImage view(xcb_get_image_data(reply.get()), screen_->width_in_pixels, screen_->height_in_pixels,
                    QImage::Format_RGB32);
  // view only borrows the reply's pixels, which are freed on return, hence the deep copy.
  return view.copy();
}

QSize X11Display::screenSize() const { return {screen_->width_in_pixels, screen_->height_in_pixels}; }

QRect X11Display::geometryOf(xcb_window_t window) {
  const auto geometry = owned(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
  // The geometry's own x and y are relative to the parent, which may be a window manager's frame,
  // so the window's origin is translated to the root instead.
  const auto onRoot = owned(xcb_translate_coordinates_reply(
      connection_, xcb_translate_coordinates(connection_, window, screen_->root, 0, 0), nullptr));
  if (!geometry || !onRoot) return {};
  return {onRoot->dst_x, onRoot->dst_y, geometry->width, geometry->height};
}

// Flags, functions, decorations, ...: decorations given and none asked for.
bool X11Display::isUndecorated(xcb_window_t window) {
  const xcb_atom_t hints = atom("_MOTIF_WM_HINTS");
  const auto reply = owned(
      xcb_get_property_reply(connection_, xcb_get_property(connection_, 0, window, hints, hints, 0, 5), nullptr));
  // An absent property has length 0; values[2] needs three 32-bit words, 12 bytes.
  if (!reply || xcb_get_property_value_length(reply.get()) < 3 * 4) return false;
  const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  constexpr uint32_t DECORATIONS_GIVEN = 1u << 1;
  return (values[0] & DECORATIONS_GIVEN) && values[2] == 0;
}

void X11Display::requestClose(xcb_window_t window) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = atom("WM_PROTOCOLS");
  message.data.data32[0] = atom("WM_DELETE_WINDOW");
  message.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
  // No reply is awaited here, so without the flush the event could stay in the output buffer.
  xcb_flush(connection_);
}

}  // namespace tavu::test
