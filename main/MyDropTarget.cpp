#include "main/MyDropTarget.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

#include "util/StandardStreams.h"

namespace tavu {

namespace {

bool holdsFiles(const QMimeData* data) {
  if (!data || !data->hasUrls()) return false;
  const QList<QUrl> urls = data->urls();
  return std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

// Copy and move drops only.
bool acceptable(const QDropEvent& event) {
  return holdsFiles(event.mimeData()) && (event.possibleActions() & (Qt::CopyAction | Qt::MoveAction));
}

void acceptAsCopyOrMove(QDropEvent& event) {
  const bool move = event.proposedAction() == Qt::MoveAction || !(event.possibleActions() & Qt::CopyAction);
  event.setDropAction(move ? Qt::MoveAction : Qt::CopyAction);
  event.accept();
}

}  // namespace

bool Main::MyDropTarget::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDropEvent*>(event);
      if (acceptable(*drag))
        acceptAsCopyOrMove(*drag);
      else
        drag->ignore();
      return true;
    }
    case QEvent::Drop:
      drop(*static_cast<QDropEvent*>(event));
      return true;
    default: return false;
  }
}

void Main::MyDropTarget::drop(QDropEvent& event) {
  out().println(QStringLiteral("drop (") + QString::number(int(event.proposedAction())) + u')');
  if (!acceptable(event)) {
    out().println(QStringLiteral("Rejected"));
    event.ignore();
    return;
  }
  acceptAsCopyOrMove(event);
  owner.loadFile(event.mimeData()->urls().front().toLocalFile());
}

}  // namespace tavu
