#include "svg/RootGraphicsNode.h"

namespace tavu::svg {

CanvasGraphicsNode* RootGraphicsNode::canvasNode() const {
  if (children().empty()) return nullptr;
  return dynamic_cast<CanvasGraphicsNode*>(children().front().get());
}

}  // namespace tavu::svg
