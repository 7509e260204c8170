#include "main/MainWindowAdapter.h"

#include <QAction>
#include <QEvent>
#include <QTimer>
#include <QWindowStateChangeEvent>

#include "main/AFrame.h"
#include "params/Preferences.h"
#include "speech/Engine.h"
#include "speechui/Guarded.h"
#include "util/StandardStreams.h"

namespace tavu {

namespace {

constexpr int ACCESSIBILITY_START_MS = 2000;

bool isMaximized(Qt::WindowStates state) { return state & (Qt::WindowMaximized | Qt::WindowFullScreen); }

}  // namespace

Main::MainWindowAdapter::MainWindowAdapter(Main& owner, QObject* frame) : QObject(frame), owner(owner) {}

// The frame hides as the close goes on; the program ends a little later.
bool Main::MainWindowAdapter::eventFilter(QObject* watched, QEvent* event) {
  if (watched != parent()) return false;
  switch (event->type()) {
    case QEvent::Close: windowClosing(); break;
    case QEvent::WindowActivate: windowActivated(); break;
    case QEvent::WindowStateChange:
      guarded([&] {
        windowStateChanged(static_cast<QWindowStateChangeEvent*>(event)->oldState(), owner.frame->windowState());
      });
      break;
    case QEvent::Move:
    case QEvent::Resize: owner.saveLocation(); break;
    default: break;
  }
  return false;
}

void Main::MainWindowAdapter::windowClosing() {
  out().println(QStringLiteral("windowClosing"));
  owner.canDiscardChanges();
  owner.closeApplication();
}

// The hooks get the main frame of the moment the delay ends, unless the
// program is ending by then.
void Main::MainWindowAdapter::windowActivated() {
  if (!firstTime) return;
  firstTime = false;
  QTimer::singleShot(ACCESSIBILITY_START_MS, this, [this] {
    if (!owner.isClosing()) Engine::getEngine()->startMSAA(owner._getFrame());
  });
}

// The frame's own changes while it is prepared are not the user's. Back
// from minimised, a frame that was maximised is maximised again.
void Main::MainWindowAdapter::windowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState) {
  if (owner.preparingFrame) return;
  if (newState & Qt::WindowMinimized) {
    owner.restoredWindowState = isMaximized(oldState) ? Qt::WindowMaximized : Qt::WindowNoState;
    return;
  }
  const bool backFromMinimized = (oldState & Qt::WindowMinimized) && owner.restoredWindowState == Qt::WindowMaximized;
  owner.restoredWindowState = Qt::WindowNoState;
  const bool maximized = isMaximized(newState) || backFromMinimized;
  Preferences::FrameMaximized.setValue(maximized);
  (maximized ? owner.miFrameMaximize : owner.miFrameRestore)->setChecked(true);
  owner.prepareFrame(maximized);
}

}  // namespace tavu
