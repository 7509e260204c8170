// The frame's states and bounds and the Window menu's commands.
#include <QAction>
#include <QScopedValueRollback>
#include <QScreen>

#include "main/AFrame.h"
#include "main/Main.h"
#include "params/Preferences.h"

namespace tavu {

// One frame for the whole run, so that the dialogs it owns stay. Without a
// window manager a maximised frame covers the screen by its bounds.
void Main::prepareFrame(bool maximized) {
  const QScopedValueRollback preparing(preparingFrame, true);
  const bool wasShown = frame->isVisible();
  frame->setUndecorated(maximized);
  if (maximized) {
    if (const QScreen* screen = frame->screen()) frame->setGeometry(screen->geometry());
    frame->setWindowState(Qt::WindowMaximized);
  } else {
    frame->setWindowState(Qt::WindowNoState);
    frame->setGeometry(getApplicationRectangle());
  }
  frame->show();
  if (wasShown) frame->activateWindow();
}

// Only the normal frame's bounds are kept, so that restoring brings them
// back.
void Main::saveLocation() {
  if (preparingFrame || !frame || frame->windowState() != Qt::WindowNoState || !frame->isVisible()) return;
  const QRect bounds = frame->geometry();
  Preferences::FrameScreenX.setValue(int64_t{bounds.x()});
  Preferences::FrameScreenY.setValue(int64_t{bounds.y()});
  Preferences::FrameWidth.setValue(int64_t{bounds.width()});
  Preferences::FrameHeight.setValue(int64_t{bounds.height()});
}

void Main::initWindowMenu() {
  miFrameRestore->setEnabled(!Preferences::AccessibilityMode.getBoolValue());
  miFrameMinimize->setEnabled(true);
  miFrameMaximize->setEnabled(true);
}

// Restore means the normal frame, also from minimised.
void Main::restoreWindow() {
  restoredWindowState = Qt::WindowNoState;
  frame->setWindowState(Qt::WindowNoState);
}

void Main::minimizeWindow() { frame->setWindowState(Qt::WindowMinimized); }

void Main::maximizeWindow() { frame->setWindowState(Qt::WindowMaximized); }

}  // namespace tavu
