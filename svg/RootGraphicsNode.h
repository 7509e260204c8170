#pragma once

#include "svg/CanvasGraphicsNode.h"

namespace tavu::svg {

// The top of the tree; its single child is the root canvas node.
class RootGraphicsNode : public CompositeNode {
public:
  RootGraphicsNode();

  CanvasGraphicsNode* canvasNode() const;
  // Worked out afresh: the canvas node's viewing transform may change.
  std::optional<QRectF> bounds() const override;
  std::optional<QRectF> geometryBounds() const override;
  double maxStretch() const override;
  // Tells this tree from every other of the process, freed ones included,
  // whose nodes' addresses a newer tree may reuse. Never 0.
  quint64 generation() const { return generation_; }

private:
  const quint64 generation_;
};

}  // namespace tavu::svg
