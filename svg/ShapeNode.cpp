#include "svg/ShapeNode.h"

#include "svg/CompositeNode.h"
#include "svg/KeptPathPainting.h"
#include "svg/PaintServer.h"

#include <QPainterPathStroker>
#include <cmath>

namespace tavu::svg {

QPen StrokeStyle::pen(const QBrush& brush) const {
  QPen pen(brush, width, Qt::SolidLine, cap, join);
  // Qt tests a mitre against its limit as SVG does, but clips one from the
  // centre line, where SVG clips at half the limit.
  pen.setMiterLimit(join == Qt::MiterJoin ? miterLimit / 2 : miterLimit);
  if (!dashes.isEmpty()) {
    QList<qreal> pattern;
    for (double d : dashes) pattern.append(std::max(d / width, 1e-6));
    pen.setDashPattern(pattern);
    pen.setDashOffset(dashOffset / width);
  }
  return pen;
}

namespace {

// A path with room for its own elements alone: a new path makes room for
// sixteen, more than most shapes of a drawing have.
QPainterPath compactCopy(const QPainterPath& path) {
  if (path.elementCount() == 0) return path;
  QPainterPath copy(QPointF(path.elementAt(0).x, path.elementAt(0).y));
  copy.reserve(path.elementCount());
  copy.addPath(path);
  copy.setFillRule(path.fillRule());
  return copy;
}

}  // namespace

ShapeNode::ShapeNode(const QPainterPath& path)
    : path_(compactCopy(path)), pathBounds_(path.boundingRect()), reach_(pathBounds_) {}

ShapeNode::~ShapeNode() = default;

void ShapeNode::setFill(std::shared_ptr<const PaintServer> paint, double opacity, Qt::FillRule rule) {
  fill_ = std::move(paint);
  fillOpacity_ = opacity;
  path_.setFillRule(rule);
}

void ShapeNode::setStroke(std::shared_ptr<const PaintServer> paint, double opacity,
                          const StrokeStyle& style) {
  stroke_ = style.width > 0 ? std::move(paint) : nullptr;
  strokeOpacity_ = opacity;
  strokeStyle_ = style;
  updateReach();
}

void ShapeNode::setMarkers(std::unique_ptr<CompositeNode> markers) { markers_ = std::move(markers); }

void ShapeNode::setPaintOrder(bool strokeFirst, bool markersFirst) {
  strokeFirst_ = strokeFirst;
  markersFirst_ = markersFirst;
}

const QPainterPath& ShapeNode::strokeOutline() const {
  std::call_once(outlineOnce_, [this] {
    if (!stroke_) return;
    QPainterPathStroker stroker(strokeStyle_.pen(QBrush()));
    strokeOutline_ = stroker.createStroke(path_);
    strokeOutline_.setFillRule(Qt::WindingFill);
  });
  return strokeOutline_;
}

std::optional<QRectF> ShapeNode::geometryBounds() const { return pathBounds_; }

std::optional<QRectF> ShapeNode::bounds() const {
  if (!visible_ && !markers_) return std::nullopt;
  std::optional<QRectF> result;
  if (visible_ && (fill_ || stroke_)) result = pathBounds_;
  if (visible_ && stroke_) result = result->united(strokeOutline().boundingRect());
  if (markers_) {
    if (const auto marks = markers_->bounds()) result = result ? result->united(*marks) : *marks;
  }
  return clippedBounds(result, pathBounds_);
}

void ShapeNode::updateReach() {
  reach_ = pathBounds_;
  if (!stroke_) return;
  double extent = strokeStyle_.width / 2;
  if (strokeStyle_.join == Qt::SvgMiterJoin || strokeStyle_.join == Qt::MiterJoin)
    extent *= std::max(1.0, strokeStyle_.miterLimit);
  if (strokeStyle_.cap == Qt::SquareCap) extent *= M_SQRT2;
  reach_ = pathBounds_.adjusted(-extent, -extent, extent, extent);
}

bool ShapeNode::contains(const QPointF& point) const {
  if (markers_ && markers_->contains(point)) return true;
  if (!visible_ || !reach_.contains(point) || !clipHolds(point)) return false;
  if (fill_ && path_.contains(point)) return true;
  return stroke_ && strokeOutline().contains(point);
}

bool ShapeNode::intersects(const QRectF& rect) const {
  if (markers_ && markers_->intersects(rect)) return true;
  if (!visible_ || !reach_.intersects(rect)) return false;
  if (fill_ && (path_.intersects(rect) || path_.contains(rect.center()))) return true;
  return stroke_ && strokeOutline().intersects(rect);
}

void ShapeNode::paintFill(QPainter& painter) const {
  if (!fill_) return;
  const auto brush = fill_->brush(pathBounds_, fillOpacity_, painter.combinedTransform());
  if (brush) fillKeptPath(painter, path_, *brush);
}

void ShapeNode::paintStroke(QPainter& painter) const {
  if (!stroke_) return;
  const auto brush = stroke_->brush(pathBounds_, strokeOpacity_, painter.combinedTransform());
  if (brush) strokeKeptPath(painter, path_, strokeStyle_.pen(*brush));
}

void ShapeNode::paintMarkers(QPainter& painter) const {
  if (markers_) markers_->paint(painter);
}

void ShapeNode::paintContent(QPainter& painter) const {
  if (markersFirst_) paintMarkers(painter);
  if (visible_) {
    if (strokeFirst_) {
      paintStroke(painter);
      paintFill(painter);
    } else {
      paintFill(painter);
      paintStroke(painter);
    }
  }
  if (!markersFirst_) paintMarkers(painter);
}

}  // namespace tavu::svg
