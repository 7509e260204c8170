#pragma once

#include "svg/CompositeNode.h"

namespace tavu::svg {

// The root canvas node: the node of the document's root element, with the
// viewing transform that maps its viewBox onto its viewport.
class CanvasGraphicsNode : public CompositeNode {
public:
  const QTransform& viewingTransform() const { return viewing_; }
  // Replaces the viewing transform, which is the node's own transform.
  void setViewingTransform(const QTransform& viewing);

private:
  QTransform viewing_;
};

}  // namespace tavu::svg
