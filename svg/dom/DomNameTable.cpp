#include "svg/dom/DomNameTable.h"

namespace tavu::svg {

int DomNameTable::intern(const QString& namespaceUri, const QString& qualifiedName) {
  const auto key = std::make_pair(namespaceUri, qualifiedName);
  if (const auto found = ids_.constFind(key); found != ids_.constEnd()) return *found;
  const int id = int(names_.size());
  const qsizetype colon = qualifiedName.indexOf(u':');
  names_.push_back({namespaceUri, qualifiedName,
                    colon < 0 ? qualifiedName : qualifiedName.mid(colon + 1)});
  ids_.insert(key, id);
  return id;
}

}  // namespace tavu::svg
