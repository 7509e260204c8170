#include "svg/dom/DomNodeList.h"

#include "svg/dom/DomStorage.h"

namespace tavu::svg {

DomNodeList::DomNodeList() = default;
DomNodeList::DomNodeList(const DomNodeList& other) = default;
DomNodeList::DomNodeList(DomNodeList&& other) noexcept = default;
DomNodeList& DomNodeList::operator=(const DomNodeList& other) = default;
DomNodeList& DomNodeList::operator=(DomNodeList&& other) noexcept = default;
DomNodeList::~DomNodeList() = default;

DomNodeList::DomNodeList(QExplicitlySharedDataPointer<DomStorage> storage, std::vector<int> indexes)
    : storage_(std::move(storage)), indexes_(std::move(indexes)) {}

DomNode DomNodeList::item(int index) const {
  if (index < 0 || index >= count()) return DomNode();
  return DomNode(storage_, indexes_[size_t(index)]);
}

}  // namespace tavu::svg
