#include "canvas/RubberBand.h"

#include <algorithm>
#include <cstdlib>

namespace tavu {

RubberBand::~RubberBand() { stop(); }

QRect RubberBand::spanned(const QPoint& from, const QPoint& to) {
  return {std::min(from.x(), to.x()), std::min(from.y(), to.y()), std::abs(to.x() - from.x()),
          std::abs(to.y() - from.y())};
}

void RubberBand::start(const QPoint& at) {
  corner = at;
  rect = QRect(at, QSize(1, 1));
  if (!canvas) return;
  if (!shown) canvas->getOverlays().append(this);
  shown = true;
  canvas->setMouseTracking(true);
  canvas->update();
}

void RubberBand::moveTo(const QPoint& point) {
  rect = spanned(corner, point);
  if (canvas && shown) canvas->update();
}

// Another band that still shows keeps the tracking.
void RubberBand::stop() {
  if (!shown) return;
  shown = false;
  if (!canvas) return;
  QList<svg::Overlay*>& overlays = canvas->getOverlays();
  overlays.removeAll(this);
  const bool otherBand =
      std::any_of(overlays.begin(), overlays.end(), [](svg::Overlay* o) { return dynamic_cast<RubberBand*>(o); });
  if (!otherBand) canvas->setMouseTracking(false);
  canvas->update();
}

void RubberBand::paint(QPainter& graphics) {
  graphics.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  graphics.setRenderHint(QPainter::Antialiasing, false);
  graphics.setPen(QPen(Qt::white, 1));
  graphics.setBrush(Qt::NoBrush);
  graphics.drawRect(rect);
}

}  // namespace tavu
