#include "svg/dom/DomNodeList.h"

namespace tavu::svg {

DomNodeList::DomNodeList(QExplicitlySharedDataPointer<DomStorage> storage, std::vector<int> indexes)
    : storage_(std::move(storage)), indexes_(std::move(indexes)) {}

DomNode DomNodeList::item(int index) const {
  if (index < 0 || index >= count()) return DomNode();
  return DomNode(storage_, indexes_[size_t(index)]);
}

}  // namespace tavu::svg
