#include "main/RegularZoomRect.h"

#include <QMouseEvent>

#include "canvas/KestoCanvas.h"
#include "util/L.h"

namespace tavu {

void Main::RegularZoomRect::startInteraction() {
  owner.setInteractor(this);
  owner.svgCanvas->installEventFilter(this);
  owner.svgCanvas->setCursor(owner.cursors[cursorZoomRectangle]);
  owner.sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("Zoom Rectangle. Drag rectangle to zoom in.")));
}

void Main::RegularZoomRect::endInteraction() {
  owner.svgCanvas->removeEventFilter(this);
  rubberBand.stop();
  owner.svgCanvas->setCursor(owner.cursors[cursorStandart]);
}

bool Main::RegularZoomRect::eventFilter(QObject* watched, QEvent* event) {
  if (watched != owner.svgCanvas) return false;
  const auto* mouse = static_cast<const QMouseEvent*>(event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      rubberBand.start(mouse->position().toPoint());
      break;
    case QEvent::MouseMove:
      if (rubberBand.isShown() && (mouse->buttons() & Qt::LeftButton)) rubberBand.moveTo(mouse->position().toPoint());
      break;
    case QEvent::MouseButtonRelease:
      mouseReleased();
      break;
    default:
      break;
  }
  return false;
}

// A release that no press of this drag preceded is not a drag. A small
// rectangle leaves the canvas without a pointer mode until the user picks
// one (Space).
void Main::RegularZoomRect::mouseReleased() {
  if (!rubberBand.isShown()) return;
  const QRect rect = rubberBand.getRect();
  endInteraction();
  if (rect.width() < MIN_SIZE || rect.height() < MIN_SIZE) {
    owner.sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("Selected rectangle is too small. Selection was ignored.")));
    return;
  }
  owner.zoomToRectangle(rect);
  owner.sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("Rectangle selected.")));
  owner.setSelectionMode();
}

}  // namespace tavu
