#include "svg/dom/DomNamedNodeMap.h"

namespace tavu::svg {

DomNamedNodeMap::DomNamedNodeMap(QExplicitlySharedDataPointer<DomStorage> storage, int element)
    : storage_(std::move(storage)), element_(element) {}

int DomNamedNodeMap::count() const { return storage_ ? storage_->node(element_).attributeCount : 0; }

DomNode DomNamedNodeMap::item(int index) const {
  if (index < 0 || index >= count()) return DomNode();
  return DomNode(storage_, element_, index);
}

}  // namespace tavu::svg
