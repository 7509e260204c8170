#include "tests/support/HandMadeWindows.h"

#include <cstdlib>

namespace tavu::test {

HandMadeWindows::HandMadeWindows() : connection_(xcb_connect(nullptr, nullptr)) {}

HandMadeWindows::~HandMadeWindows() { xcb_disconnect(connection_); }

bool HandMadeWindows::connected() const { return xcb_connection_has_error(connection_) == 0; }

xcb_window_t HandMadeWindows::root() const { return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root; }

xcb_window_t HandMadeWindows::create(xcb_window_t parent) {
  const xcb_window_t id = xcb_generate_id(connection_);
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, id, parent, 10, 10, 200, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  return id;
}

void HandMadeWindows::setText(xcb_window_t window, xcb_atom_t property, const QByteArray& text, xcb_atom_t type) {
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                      static_cast<uint32_t>(text.size()), text.constData());
}

void HandMadeWindows::setCardinal(xcb_window_t window, xcb_atom_t property, uint32_t value) {
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_CARDINAL, 32, 1, &value);
}

void HandMadeWindows::map(xcb_window_t window) { xcb_map_window(connection_, window); }

void HandMadeWindows::destroy(xcb_window_t window) { xcb_destroy_window(connection_, window); }

xcb_atom_t HandMadeWindows::atom(const QByteArray& name) {
  auto* reply = xcb_intern_atom_reply(
      connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(name.size()), name.constData()), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

void HandMadeWindows::sync() { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

}  // namespace tavu::test
