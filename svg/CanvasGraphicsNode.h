#pragma once

#include "svg/CompositeNode.h"

namespace tavu::svg {

// The root canvas node: the node of the document's root element, with the
// viewing transform that maps its viewBox onto its viewport.
class CanvasGraphicsNode : public CompositeNode {
public:
  const QTransform& viewingTransform() const { return viewing_; }
  // Replaces the viewing transform, keeping the position part.
  void setViewingTransform(const QTransform& viewing);
  void setPositionTransform(const QTransform& position);

private:
  void update();

  QTransform viewing_;
  QTransform position_;
};

}  // namespace tavu::svg
