#include "svg/RootGraphicsNode.h"

#include <atomic>

namespace tavu::svg {

namespace {
std::atomic<quint64> lastGeneration{0};
}  // namespace

RootGraphicsNode::RootGraphicsNode() : generation_(++lastGeneration) {}

CanvasGraphicsNode* RootGraphicsNode::canvasNode() const {
  if (children().empty()) return nullptr;
  return dynamic_cast<CanvasGraphicsNode*>(children().front().get());
}

namespace {
std::optional<QRectF> mapped(const GraphicsNode* node, const std::optional<QRectF>& box) {
  if (!node || !box) return std::nullopt;
  return node->transform() ? node->transform()->mapRect(*box) : *box;
}
}  // namespace

std::optional<QRectF> RootGraphicsNode::bounds() const {
  const CanvasGraphicsNode* canvas = canvasNode();
  return canvas ? mapped(canvas, canvas->bounds()) : std::nullopt;
}

std::optional<QRectF> RootGraphicsNode::geometryBounds() const {
  const CanvasGraphicsNode* canvas = canvasNode();
  return canvas ? mapped(canvas, canvas->geometryBounds()) : std::nullopt;
}

double RootGraphicsNode::maxStretch() const { return stretchOfChildren(); }

}  // namespace tavu::svg
