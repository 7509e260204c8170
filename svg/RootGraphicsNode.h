#pragma once

#include "svg/CanvasGraphicsNode.h"

namespace tavu::svg {

// The top of the tree; its single child is the root canvas node.
class RootGraphicsNode : public CompositeNode {
public:
  CanvasGraphicsNode* canvasNode() const;
  // Worked out afresh: the canvas node's viewing transform may change.
  std::optional<QRectF> bounds() const override;
  std::optional<QRectF> geometryBounds() const override;
};


}  // namespace tavu::svg
