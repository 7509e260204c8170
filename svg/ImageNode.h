#pragma once

#include "svg/GraphicsNode.h"

#include <QImage>

namespace tavu::svg {

// A raster image drawn into a rectangle, clipped to its viewport.
class ImageNode : public GraphicsNode {
public:
  ImageNode(const QImage& image, const QRectF& target, const QRectF& viewport, bool smooth);

  std::optional<QRectF> bounds() const override;
  std::optional<QRectF> geometryBounds() const override { return viewport_; }
  bool contains(const QPointF& point) const override;
  bool intersects(const QRectF& rect) const override;

protected:
  void paintContent(QPainter& painter) const override;

private:
  QRectF painted() const { return target_ & viewport_; }

  QImage image_;
  QRectF target_;
  QRectF viewport_;
  bool smooth_;
};

}  // namespace tavu::svg
