#include "svg/ContextPaintServer.h"

#include "svg/CompositeNode.h"

namespace tavu::svg {

ContextPaintServer::ContextPaintServer(std::shared_ptr<const PaintServer> paint, const GraphicsNode* box,
                                       const GraphicsNode* space)
    : paint_(std::move(paint)), box_(box), space_(space) {}

std::shared_ptr<const PaintServer> ContextPaintServer::on(const GraphicsNode* shape) const {
  auto bound = std::make_shared<ContextPaintServer>(paint_, box_, space_);
  bound->shape_ = shape;
  return bound;
}

std::shared_ptr<const PaintServer> ContextPaintServer::onShape(const std::shared_ptr<const PaintServer>& paint,
                                                               const GraphicsNode* shape) {
  const auto* context = dynamic_cast<const ContextPaintServer*>(paint.get());
  return context ? context->on(shape) : paint;
}

std::optional<QTransform> ContextPaintServer::shapeToContext() const {
  QTransform mapping;
  for (const GraphicsNode* node = shape_; node; node = node->parent()) {
    if (node == space_) return mapping;
    mapping *= node->transformOrIdentity();
  }
  return std::nullopt;
}

std::optional<QBrush> ContextPaintServer::brush(const QRectF& objectBox, double opacity,
                                                const QTransform& userToDevice) const {
  const auto toContext = shapeToContext();
  if (!toContext) return paint_->brush(objectBox, opacity, userToDevice);
  bool invertible = false;
  const QTransform fromContext = toContext->inverted(&invertible);
  if (!invertible) return std::nullopt;
  auto brush = paint_->brush(box_->geometryBounds().value_or(QRectF()), opacity, fromContext * userToDevice);
  if (brush) brush->setTransform(brush->transform() * fromContext);
  return brush;
}

}  // namespace tavu::svg
