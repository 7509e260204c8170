#include "svg/CanvasGraphicsNode.h"

namespace tavu::svg {

void CanvasGraphicsNode::setViewingTransform(const QTransform& viewing) {
  viewing_ = viewing;
  update();
}

void CanvasGraphicsNode::setPositionTransform(const QTransform& position) {
  position_ = position;
  update();
}

void CanvasGraphicsNode::update() {
  const QTransform own = viewing_ * position_;
  setTransform(own.isIdentity() ? std::nullopt : std::optional<QTransform>(own));
}

}  // namespace tavu::svg
