#include "main/AFrame.h"

#include <xcb/xcb.h>

#include <QEvent>
#include <QGuiApplication>

#include "params/Preferences.h"

namespace tavu {

Main::AFrame::AFrame(Main& owner, bool undecorated) : owner(owner) {
  setWindowTitle(APP_TITLE);
  setFont(Preferences::currentUIFont());
  setWindowFlag(Qt::FramelessWindowHint, undecorated);
  setWindowClass();
}

void Main::AFrame::setUndecorated(bool undecorated) {
  if (windowFlags().testFlag(Qt::FramelessWindowHint) != undecorated)
    setWindowFlag(Qt::FramelessWindowHint, undecorated);
}

// Each new X window of the frame carries the class.
bool Main::AFrame::event(QEvent* event) {
  if (event->type() == QEvent::WinIdChange && internalWinId()) setWindowClass();
  return QMainWindow::event(event);
}

// Qt names the window after the program; the class is set on this window
// alone, once it exists and before it is shown.
void Main::AFrame::setWindowClass() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (QGuiApplication::platformName() != u"xcb" || !x11 || !x11->connection()) return;
  const auto window = static_cast<xcb_window_t>(winId());
  const QByteArray names = QByteArray("TavuViewerMain") + '\0' + MAIN_FRAME_CLASS + '\0';
  xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                      static_cast<uint32_t>(names.size()), names.constData());
  xcb_flush(x11->connection());
}

}  // namespace tavu
