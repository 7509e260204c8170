#include "svg/CompositeNode.h"

#include <algorithm>
#include <cmath>

namespace tavu::svg {

namespace {

// The largest stretch of a transform over its average scale: 1 for moves,
// turns and uniform scales.
double stretchOf(const std::optional<QTransform>& transform) {
  if (!transform) return 1;
  const double a = transform->m11(), b = transform->m12(), c = transform->m21(), d = transform->m22();
  const double area = std::abs(a * d - b * c);
  if (area <= 0) return 1;  // paints nothing: hit tests skip it
  const double sum = a * a + b * b + c * c + d * d;
  const double largestSquared = (sum + std::sqrt(std::max(0.0, sum * sum - 4 * area * area))) / 2;
  return std::max(1.0, std::sqrt(largestSquared / area));
}

}  // namespace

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

double CompositeNode::stretchOfChildren() const {
  double stretch = 1;
  for (const auto& child : children_) {
    const auto* group = dynamic_cast<const CompositeNode*>(child.get());
    stretch = std::max(stretch, stretchOf(child->transform()) * (group ? group->maxStretch() : 1));
  }
  return stretch;
}

double CompositeNode::maxStretch() const {
  std::call_once(stretchOnce_, [this] { stretch_ = stretchOfChildren(); });
  return stretch_;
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
