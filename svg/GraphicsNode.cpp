#include "svg/GraphicsNode.h"

#include "svg/ClipPath.h"
#include "svg/Layer.h"
#include "svg/Mask.h"

namespace tavu::svg {

GraphicsNode::~GraphicsNode() = default;

namespace {
const std::optional<QTransform> NONE;
}  // namespace

void GraphicsNode::setTransform(const std::optional<QTransform>& transform) {
  transforms_.reset();
  if (!transform) return;
  auto own = std::make_unique<Transforms>();
  own->transform = transform;
  bool invertible = false;
  const QTransform inverse = transform->inverted(&invertible);
  if (invertible) own->inverse = inverse;
  transforms_ = std::move(own);
}

const std::optional<QTransform>& GraphicsNode::transform() const {
  return transforms_ ? transforms_->transform : NONE;
}

const std::optional<QTransform>& GraphicsNode::inverseTransform() const {
  return transforms_ ? transforms_->inverse : NONE;
}

bool GraphicsNode::needsLayer() const {
  return opacity_ < 1 || clip_ || mask_ || isolated_ || hslBlend_ ||
         blendMode_ != QPainter::CompositionMode_SourceOver;
}

void GraphicsNode::paint(QPainter& painter) const {
  if (opacity_ <= 0) return;
  const auto& own = transform();
  if (own && !own->isInvertible()) return;
  painter.save();
  if (own) painter.setTransform(*own, true);
  if (needsLayer()) paintInLayer(painter);
  else paintContent(painter);
  painter.restore();
}

void GraphicsNode::paintInLayer(QPainter& painter) const {
  const auto area = bounds();
  if (!area) return;
  auto layer = Layer::under(painter, *area);
  if (!layer) return;
  paintContent(layer->painter());
  const QRectF objectBox = geometryBounds().value_or(QRectF());
  if (clip_) {
    auto coverage = layer->sibling();
    clip_->paintCoverage(*coverage, objectBox);
    coverage->finish();
    layer->keepUnder(coverage->image());
  }
  if (mask_) {
    auto coverage = layer->sibling();
    mask_->paintCoverage(*coverage, objectBox);
    coverage->finish();
    layer->keepUnder(coverage->image());
  }
  if (hslBlend_) layer->blendOnto(painter, opacity_, *hslBlend_);
  else layer->drawOnto(painter, opacity_, blendMode_);
}

std::optional<QRectF> GraphicsNode::clippedBounds(const std::optional<QRectF>& bounds,
                                                  const QRectF& objectBox) const {
  if (!bounds || !clip_) return bounds;
  const auto clipBounds = clip_->bounds(objectBox);
  if (!clipBounds) return std::nullopt;
  const QRectF result = *bounds & *clipBounds;
  if (result.isEmpty()) return std::nullopt;
  return result;
}

bool GraphicsNode::clipHolds(const QPointF& point) const {
  return !clip_ || clip_->contains(point, geometryBounds().value_or(QRectF()));
}

}  // namespace tavu::svg
