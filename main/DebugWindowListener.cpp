#include "main/DebugWindowListener.h"

#include <QEvent>

#include "params/Preferences.h"

namespace tavu {

Main::DebugWindowListener::DebugWindowListener(QObject& debugFrame) { debugFrame.installEventFilter(this); }

bool Main::DebugWindowListener::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::Close) Preferences::ShowDebugWindow.setValue(false);
  return false;
}

}  // namespace tavu
