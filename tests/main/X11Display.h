#pragma once

#include <xcb/xcb.h>

#include <QImage>
#include <QRect>
#include <QString>

namespace tavu::test {

// The area of the picture with exactly that colour: the inside of a filled
// shape, not its antialiased edge.
inline QRect areaOfColour(const QImage& image, QRgb colour) {
  QRect area;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) area |= QRect(x, y, 1, 1);
  return area;
}

// The test's own connection to the X display named by $DISPLAY.
class X11Display {
 public:
  X11Display();
  ~X11Display();
  X11Display(const X11Display&) = delete;
  X11Display& operator=(const X11Display&) = delete;

  bool connected() const;
  // The class part of the window's WM_CLASS.
  QString windowClassOf(xcb_window_t window);
  // The whole screen as it shows now.
  QImage screenshot();
  QSize screenSize() const;
  // The window's inside on the screen.
  QRect geometryOf(xcb_window_t window);
  // Whether the window asks for neither title bar nor border (Motif hints).
  bool isUndecorated(xcb_window_t window);
  // Asks the window to close, as a window manager's close button does.
  void requestClose(xcb_window_t window);

 private:
  xcb_atom_t atom(const char* name);

  xcb_connection_t* connection_;
  xcb_screen_t* screen_ = nullptr;
};

}  // namespace tavu::test
