#include "main/MainWindowAdapter.h"

#include <QEvent>
#include <QTimer>

#include "main/AFrame.h"
#include "speech/Engine.h"
#include "util/StandardStreams.h"

namespace tavu {

namespace {

constexpr int ACCESSIBILITY_START_MS = 2000;

}  // namespace

Main::MainWindowAdapter::MainWindowAdapter(Main& owner, QObject* frame) : QObject(frame), owner(owner) {}

// The frame hides as the close goes on; the program ends a little later.
bool Main::MainWindowAdapter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Close) windowClosing();
  if (watched == parent() && event->type() == QEvent::WindowActivate) windowActivated();
  return false;
}

void Main::MainWindowAdapter::windowClosing() {
  out().println(QStringLiteral("windowClosing"));
  owner.canDiscardChanges();
  owner.closeApplication();
}

// The hooks get the main frame of the moment the delay ends.
void Main::MainWindowAdapter::windowActivated() {
  if (!firstTime) return;
  firstTime = false;
  QTimer::singleShot(ACCESSIBILITY_START_MS, this, [this] { Engine::getEngine()->startMSAA(owner._getFrame()); });
}

}  // namespace tavu
