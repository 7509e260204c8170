#include "svg/KeptPathPainting.h"

namespace tavu::svg {

namespace {

// A copy with data of its own: setting an element where it stands detaches it.
QPainterPath privateCopy(const QPainterPath& path) {
  QPainterPath copy = path;
  if (copy.elementCount() > 0) {
    const QPainterPath::Element first = copy.elementAt(0);
    copy.setElementPositionAt(0, first.x, first.y);
  }
  return copy;
}

}  // namespace

void fillKeptPath(QPainter& painter, const QPainterPath& path, const QBrush& brush) {
  painter.fillPath(privateCopy(path), brush);
}

void strokeKeptPath(QPainter& painter, const QPainterPath& path, const QPen& pen) {
  painter.strokePath(privateCopy(path), pen);
}

}  // namespace tavu::svg
