#pragma once

#include "svg/CanvasGraphicsNode.h"

namespace tavu::svg {

// The top of the tree; its single child is the root canvas node.
class RootGraphicsNode : public CompositeNode {
public:
  CanvasGraphicsNode* canvasNode() const;
};


}  // namespace tavu::svg
