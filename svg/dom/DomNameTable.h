#pragma once

#include <QHash>
#include <QString>
#include <utility>
#include <vector>

namespace tavu::svg {

// One name of elements or attributes: its namespace and qualified name,
// with the local part split off once.
struct DomName {
  QString namespaceUri;  // empty (or null) for none
  QString qualifiedName;
  QString localName;  // the qualified name without its prefix
};

// The names a document uses, each kept once however many nodes carry it.
class DomNameTable {
public:
  // The id of the name, added when new.
  int intern(const QString& namespaceUri, const QString& qualifiedName);
  const DomName& operator[](int id) const { return names_[size_t(id)]; }

private:
  std::vector<DomName> names_;
  QHash<std::pair<QString, QString>, int> ids_;
};

}  // namespace tavu::svg
