#include "canvas/OverlayPainter.h"

namespace tavu {

void KestoCanvas::OverlayPainter::paint(QPainter& graphics) {
  canvas.drawSelectionRects(graphics);
  graphics.setCompositionMode(QPainter::CompositionMode_SourceOver);
  graphics.setRenderHint(QPainter::Antialiasing, false);
  graphics.setPen(QPen(Qt::black, 1));
  graphics.setBrush(Qt::NoBrush);
  graphics.drawRect(truncatedRect(canvas.getScreenPort()));
}

}  // namespace tavu
