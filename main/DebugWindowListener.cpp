#include "main/DebugWindowListener.h"

#include <QAction>
#include <QEvent>

#include "params/Preferences.h"

namespace tavu {

Main::DebugWindowListener::DebugWindowListener(Main& owner, QObject& debugFrame) : owner(owner) {
  debugFrame.installEventFilter(this);
}

bool Main::DebugWindowListener::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::Close) Preferences::ShowDebugWindow.setValue(false);
  const bool shown = event->type() == QEvent::Show;
  if ((shown || event->type() == QEvent::Hide) && owner.debugWindowMenuItem)
    owner.debugWindowMenuItem->setChecked(shown);
  return false;
}

}  // namespace tavu
