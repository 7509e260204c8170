#include "main/AccessibleZoomRect.h"

#include <QMouseEvent>

#include "canvas/KestoCanvas.h"
#include "main/SelectionModeListener.h"
#include "util/L.h"

namespace tavu {

void Main::AccessibleZoomRect::startInteraction() {
  clickCount = 0;
  owner.setInteractor(this);
  owner.svgCanvas->installEventFilter(this);
  owner.svgCanvas->setCursor(owner.cursors[cursorZoomRectangle]);
  owner.sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("Zoom Rectangle. Select 2 corners of rectangle to zoom in.")));
  owner.selectionModeListener->setActionListener(this);
}

// Called again by the switch back to selection mode: harmless.
void Main::AccessibleZoomRect::endInteraction() {
  owner.selectionModeListener->setActionListener(nullptr);
  owner.svgCanvas->removeEventFilter(this);
  rubberBand.stop();
  owner.svgCanvas->setCursor(owner.cursors[cursorStandart]);
}

bool Main::AccessibleZoomRect::eventFilter(QObject* watched, QEvent* event) {
  if (watched != owner.svgCanvas) return false;
  const auto* mouse = static_cast<const QMouseEvent*>(event);
  if (event->type() == QEvent::MouseButtonRelease) {
    clickCandidate = mouse->position().toPoint();
    owner.sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("Press SPACE to confirm")));
  } else if (event->type() == QEvent::MouseMove && clickCount == 1) {
    rubberBand.moveTo(mouse->position().toPoint());
  }
  return false;
}

void Main::AccessibleZoomRect::valueChanged(const QVariant&) { confirmSelection(); }

// A Space before any touch has no corner to confirm.
void Main::AccessibleZoomRect::confirmSelection() {
  if (!clickCandidate) return;
  ++clickCount;
  if (clickCount == 1) {
    rubberBand.start(*clickCandidate);
    return;
  }
  const QRect rect = RubberBand::spanned(rubberBand.getCorner(), *clickCandidate);
  endInteraction();
  zoom(rect);
  owner.setSelectionMode();
}

// Two confirmations of one point span nothing to fit.
void Main::AccessibleZoomRect::zoom(const QRect& rect) {
  if (rect.width() == 0 && rect.height() == 0) {
    owner.sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("Selected rectangle is too small. Selection was ignored.")));
    return;
  }
  owner.zoomToRectangle(rect);
  owner.sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("rectangle selected.")));
}

}  // namespace tavu
