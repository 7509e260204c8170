#include "svg/ClipPath.h"

#include "svg/Layer.h"

namespace tavu::svg {

QTransform boundingBoxTransform(const QRectF& box) {
  return QTransform(box.width(), 0, 0, box.height(), box.x(), box.y());
}

ClipPath::ClipPath(std::unique_ptr<CompositeNode> content, bool objectBoundingBox,
                   const QTransform& transform)
    : content_(std::move(content)), objectBoundingBox_(objectBoundingBox), transform_(transform) {}

QTransform ClipPath::contentTransform(const QRectF& objectBox) const {
  return objectBoundingBox_ ? boundingBoxTransform(objectBox) * transform_ : transform_;
}

void ClipPath::paintCoverage(Layer& layer, const QRectF& objectBox) const {
  QPainter& painter = layer.painter();
  painter.save();
  painter.setTransform(contentTransform(objectBox) * layer.userToLayer());
  content_->paint(painter);
  painter.restore();
  if (clip_) {
    auto own = layer.sibling();
    clip_->paintCoverage(*own, objectBox);
    own->finish();
    layer.keepUnder(own->image());
  }
}

bool ClipPath::contains(const QPointF& point, const QRectF& objectBox) const {
  bool invertible = false;
  const QTransform inverse = contentTransform(objectBox).inverted(&invertible);
  if (!invertible || !content_->contains(inverse.map(point))) return false;
  return !clip_ || clip_->contains(point, objectBox);
}

std::optional<QRectF> ClipPath::bounds(const QRectF& objectBox) const {
  const auto own = content_->bounds();
  if (!own) return std::nullopt;
  QRectF result = contentTransform(objectBox).mapRect(*own);
  if (clip_) {
    const auto outer = clip_->bounds(objectBox);
    if (!outer) return std::nullopt;
    result &= *outer;
  }
  return result;
}

}  // namespace tavu::svg
