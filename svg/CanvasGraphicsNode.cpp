#include "svg/CanvasGraphicsNode.h"

namespace tavu::svg {

void CanvasGraphicsNode::setViewingTransform(const QTransform& viewing) {
  viewing_ = viewing;
  setTransform(viewing.isIdentity() ? std::nullopt : std::optional<QTransform>(viewing));
}

}  // namespace tavu::svg
