#include "svg/Mask.h"

#include "svg/ClipPath.h"
#include "svg/Layer.h"

namespace tavu::svg {

Mask::Mask(std::unique_ptr<CompositeNode> content, const QRectF& region, Units units, bool alpha)
    : content_(std::move(content)), region_(region), units_(units), alpha_(alpha) {}

void Mask::paintCoverage(Layer& layer, const QRectF& objectBox) const {
  QPainter& painter = layer.painter();
  const QRectF region =
      units_.regionObjectBoundingBox ? boundingBoxTransform(objectBox).mapRect(region_) : region_;
  painter.save();
  painter.setClipRect(region);
  if (units_.contentObjectBoundingBox) painter.setTransform(boundingBoxTransform(objectBox), true);
  content_->paint(painter);
  painter.restore();
  layer.finish();
  QImage& image = layer.image();
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = line[x];
      const int value = alpha_ ? qAlpha(p)
                               : int(0.2125 * qRed(p) + 0.7154 * qGreen(p) + 0.0721 * qBlue(p) + 0.5);
      line[x] = qRgba(value, value, value, value);
    }
  }
  if (mask_) {
    auto own = layer.sibling();
    mask_->paintCoverage(*own, objectBox);
    own->finish();
    QPainter combine(&image);
    combine.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    combine.drawImage(0, 0, own->image());
  }
}

}  // namespace tavu::svg
