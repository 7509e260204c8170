#include "main/MainWindowAdapter.h"

#include <QEvent>

#include "util/StandardStreams.h"

namespace tavu {

Main::MainWindowAdapter::MainWindowAdapter(Main& owner, QObject* frame) : QObject(frame), owner(owner) {}

// The frame hides as the close goes on; the program ends a little later.
bool Main::MainWindowAdapter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Close) windowClosing();
  return false;
}

void Main::MainWindowAdapter::windowClosing() {
  out().println(QStringLiteral("windowClosing"));
  owner.canDiscardChanges();
  owner.closeApplication();
}

}  // namespace tavu
