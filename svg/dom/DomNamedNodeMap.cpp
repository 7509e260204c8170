#include "svg/dom/DomNamedNodeMap.h"

#include "svg/dom/DomStorage.h"

namespace tavu::svg {

DomNamedNodeMap::DomNamedNodeMap() = default;
DomNamedNodeMap::DomNamedNodeMap(const DomNamedNodeMap& other) = default;
DomNamedNodeMap::DomNamedNodeMap(DomNamedNodeMap&& other) noexcept = default;
DomNamedNodeMap& DomNamedNodeMap::operator=(const DomNamedNodeMap& other) = default;
DomNamedNodeMap& DomNamedNodeMap::operator=(DomNamedNodeMap&& other) noexcept = default;
DomNamedNodeMap::~DomNamedNodeMap() = default;

DomNamedNodeMap::DomNamedNodeMap(QExplicitlySharedDataPointer<DomStorage> storage, int element)
    : storage_(std::move(storage)), element_(element) {}

int DomNamedNodeMap::count() const { return storage_ ? storage_->node(element_).attributeCount : 0; }

DomNode DomNamedNodeMap::item(int index) const {
  if (index < 0 || index >= count()) return DomNode();
  return DomNode(storage_, element_, index);
}

}  // namespace tavu::svg
