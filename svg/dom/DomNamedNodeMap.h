#pragma once

#include "svg/dom/DomNode.h"

namespace tavu::svg {

// The attributes of one element, in the order they were set: a live view.
class DomNamedNodeMap {
public:
  DomNamedNodeMap() = default;

  int count() const;
  // The attribute (see DomNode::toAttr), a null node outside the map.
  DomNode item(int index) const;

private:
  DomNamedNodeMap(QExplicitlySharedDataPointer<DomStorage> storage, int element);

  QExplicitlySharedDataPointer<DomStorage> storage_;
  int element_ = -1;

  friend class DomNode;
};

}  // namespace tavu::svg
