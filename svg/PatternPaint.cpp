#include "svg/PatternPaint.h"

#include "svg/ClipPath.h"
#include "svg/CompositeNode.h"

#include <QImage>
#include <QPainter>
#include <cmath>

namespace tavu::svg {

namespace {
constexpr int MAX_TILE_SIDE = 4096;

// A repeating tile moved right and down by less than a pixel: each pixel
// mixes with its neighbours to the left and above, round the tile's edges.
QImage shiftedTile(const QImage& tile, const QPointF& rest) {
  const int width = tile.width(), height = tile.height();
  const double fx = rest.x(), fy = rest.y();
  const double weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
  QImage moved(tile.size(), tile.format());
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(tile.constScanLine(y));
    const auto* above = reinterpret_cast<const QRgb*>(tile.constScanLine((y + height - 1) % height));
    auto* out = reinterpret_cast<QRgb*>(moved.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int left = (x + width - 1) % width;
      const QRgb pixels[4] = {row[x], row[left], above[x], above[left]};
      double channels[4] = {0, 0, 0, 0};
      for (int i = 0; i < 4; ++i) {
        channels[0] += weights[i] * qAlpha(pixels[i]);
        channels[1] += weights[i] * qRed(pixels[i]);
        channels[2] += weights[i] * qGreen(pixels[i]);
        channels[3] += weights[i] * qBlue(pixels[i]);
      }
      out[x] = qRgba(int(channels[1] + 0.5), int(channels[2] + 0.5), int(channels[3] + 0.5), int(channels[0] + 0.5));
    }
  }
  return moved;
}

}  // namespace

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
  const QTransform imageToUser = QTransform::fromScale(tile.width() / width, tile.height() / height) *
                                 QTransform::fromTranslate(tile.x(), tile.y()) * geometry_.transform;
  // Qt lays a tile that is only moved, not scaled, on whole device pixels:
  // the rest of the move is made inside the tile.
  QPointF rest;
  if (const QTransform imageToDevice = imageToUser * userToDevice; imageToDevice.type() <= QTransform::TxTranslate) {
    rest = QPointF(imageToDevice.dx() - std::floor(imageToDevice.dx()),
                   imageToDevice.dy() - std::floor(imageToDevice.dy()));
    if (!rest.isNull()) image = shiftedTile(image, rest);
  }
  QBrush brush(image);
  brush.setTransform(QTransform::fromTranslate(-rest.x(), -rest.y()) * imageToUser);
  return brush;
}

}  // namespace tavu::svg
