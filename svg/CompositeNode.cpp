#include "svg/CompositeNode.h"

namespace tavu::svg {

void CompositeNode::append(std::unique_ptr<GraphicsNode> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
}

std::optional<QRectF> CompositeNode::unite(bool geometry) const {
  std::optional<QRectF> result;
  for (const auto& child : children_) {
    const auto own = geometry ? child->geometryBounds() : child->bounds();
    if (!own) continue;
    const QRectF mapped = child->transform() ? child->transform()->mapRect(*own) : *own;
    result = result ? result->united(mapped) : mapped;
  }
  if (result && viewportClip_) {
    *result &= *viewportClip_;
    if (result->isEmpty()) return std::nullopt;
  }
  return result;
}

std::optional<QRectF> CompositeNode::bounds() const {
  std::call_once(boundsOnce_, [this] {
    geometryBounds_ = unite(true);
    bounds_ = clippedBounds(unite(false), geometryBounds_.value_or(QRectF()));
  });
  return bounds_;
}

std::optional<QRectF> CompositeNode::geometryBounds() const {
  bounds();
  return geometryBounds_;
}

bool CompositeNode::contains(const QPointF& point) const {
  if (viewportClip_ && !viewportClip_->contains(point)) return false;
  if (!clipHolds(point)) return false;
  for (const auto& child : children_) {
    const auto& inverse = child->inverseTransform();
    if (child->contains(inverse ? inverse->map(point) : point)) return true;
  }
  return false;
}

bool CompositeNode::intersects(const QRectF& rect) const {
  for (const auto& child : children_) {
    const auto& inverse = child->inverseTransform();
    if (child->intersects(inverse ? inverse->mapRect(rect) : rect)) return true;
  }
  return false;
}

void CompositeNode::paintContent(QPainter& painter) const {
  if (viewportClip_) painter.setClipRect(*viewportClip_, Qt::IntersectClip);
  for (const auto& child : children_) child->paint(painter);
}

}  // namespace tavu::svg
