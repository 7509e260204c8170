#include "svg/PatternPaint.h"

#include "svg/ClipPath.h"
#include "svg/CompositeNode.h"

#include <QImage>
#include <QPainter>
#include <cmath>

namespace tavu::svg {

namespace {
constexpr int MAX_TILE_SIDE = 4096;
}

PatternPaint::PatternPaint(std::unique_ptr<CompositeNode> content, const Geometry& geometry)
    : content_(std::move(content)), geometry_(geometry) {}

PatternPaint::~PatternPaint() = default;

std::optional<QBrush> PatternPaint::brush(const QRectF& objectBox, double opacity,
                                          const QTransform& userToDevice) const {
  QRectF tile = geometry_.tile;
  if (geometry_.objectBoundingBox) {
    if (objectBox.width() <= 0 || objectBox.height() <= 0) return std::nullopt;
    tile = boundingBoxTransform(objectBox).mapRect(tile);
  }
  if (tile.width() <= 0 || tile.height() <= 0) return std::nullopt;
  const QTransform toDevice = geometry_.transform * userToDevice;
  const double sx = std::hypot(toDevice.m11(), toDevice.m12());
  const double sy = std::hypot(toDevice.m21(), toDevice.m22());
  const int width = std::clamp(int(std::ceil(tile.width() * sx)), 1, MAX_TILE_SIDE);
  const int height = std::clamp(int(std::ceil(tile.height() * sy)), 1, MAX_TILE_SIDE);
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setOpacity(opacity);
    QTransform content;
    if (geometry_.viewBox) {
      content = ViewBox::transform(*geometry_.viewBox, geometry_.aspect,
                                   QRectF(0, 0, tile.width(), tile.height()));
    } else if (geometry_.contentObjectBoundingBox) {
      content = QTransform::fromScale(objectBox.width(), objectBox.height());
    }
    painter.setTransform(content * QTransform::fromScale(width / tile.width(), height / tile.height()));
    content_->paint(painter);
  }
  QBrush brush(image);
  brush.setTransform(QTransform::fromScale(tile.width() / width, tile.height() / height) *
                     QTransform::fromTranslate(tile.x(), tile.y()) * geometry_.transform);
  return brush;
}

}  // namespace tavu::svg
