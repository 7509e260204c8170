#include "svg/ImageNode.h"

namespace tavu::svg {

ImageNode::ImageNode(const QImage& image, const QRectF& target, const QRectF& viewport, bool smooth)
    : image_(image), target_(target), viewport_(viewport), smooth_(smooth) {}

std::optional<QRectF> ImageNode::bounds() const {
  const QRectF area = painted();
  if (area.isEmpty()) return std::nullopt;
  return clippedBounds(area, viewport_);
}

bool ImageNode::contains(const QPointF& point) const {
  return painted().contains(point) && clipHolds(point);
}

bool ImageNode::intersects(const QRectF& rect) const { return painted().intersects(rect); }

void ImageNode::paintContent(QPainter& painter) const {
  painter.setClipRect(viewport_, Qt::IntersectClip);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth_);
  painter.drawImage(target_, image_);
}

}  // namespace tavu::svg
