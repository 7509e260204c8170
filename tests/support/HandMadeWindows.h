#pragma once

#include <xcb/xcb.h>

#include <QByteArray>

namespace tavu::test {

// Windows made by hand on the test's own connection to the X display named
// by $DISPLAY, with the properties a test gives them.
class HandMadeWindows {
 public:
  HandMadeWindows();
  ~HandMadeWindows();
  HandMadeWindows(const HandMadeWindows&) = delete;
  HandMadeWindows& operator=(const HandMadeWindows&) = delete;

  bool connected() const;
  xcb_window_t root() const;
  // An unmapped window below parent.
  xcb_window_t create(xcb_window_t parent);
  void setText(xcb_window_t window, xcb_atom_t property, const QByteArray& text, xcb_atom_t type = XCB_ATOM_STRING);
  void setCardinal(xcb_window_t window, xcb_atom_t property, uint32_t value);
  void map(xcb_window_t window);
  void destroy(xcb_window_t window);
  xcb_atom_t atom(const QByteArray& name);
  // Waits until the server has handled every request so far.
  void sync();

 private:
  xcb_connection_t* connection_;
};

}  // namespace tavu::test
