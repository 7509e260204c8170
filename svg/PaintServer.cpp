#include "svg/PaintServer.h"

namespace tavu::svg {

PaintServer::~PaintServer() = default;

std::optional<QBrush> SolidPaint::brush(const QRectF&, double opacity, const QTransform&) const {
  QColor color = color_;
  color.setAlphaF(float(color.alphaF() * opacity));
  return QBrush(color);
}

}  // namespace tavu::svg
