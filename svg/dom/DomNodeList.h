#pragma once

#include "svg/dom/DomNode.h"

#include <vector>

namespace tavu::svg {

// Nodes of one document, in the order they were listed: a snapshot, which
// later changes to the document leave as it is.
class DomNodeList {
public:
  DomNodeList() = default;

  int count() const { return int(indexes_.size()); }
  int size() const { return count(); }
  // A null node outside the list.
  DomNode item(int index) const;

private:
  DomNodeList(QExplicitlySharedDataPointer<DomStorage> storage, std::vector<int> indexes);

  QExplicitlySharedDataPointer<DomStorage> storage_;
  std::vector<int> indexes_;

  friend class DomDocument;
  friend class DomNode;
};

}  // namespace tavu::svg
