#pragma once

#include "svg/dom/DomElement.h"
#include "svg/dom/DomNodeList.h"

namespace tavu::svg {

// A handle of a document, and the maker of its nodes. A new document is
// empty; its copies share it.
class DomDocument : public DomNode {
public:
  DomDocument();

  // The root element, or a null element before there is one.
  DomElement documentElement() const { return firstChildElement(); }
  // New nodes belong to the document but stand outside its tree until appended.
  DomElement createElementNS(const QString& namespaceUri, const QString& qualifiedName);
  DomNode createTextNode(const QString& text);
  DomNode createCDATASection(const QString& text);
  DomNode createComment(const QString& text);
  // The elements of that namespace and local name, in document order.
  DomNodeList elementsByTagNameNS(const QString& namespaceUri, const QString& localName) const;

private:
  explicit DomDocument(QExplicitlySharedDataPointer<DomStorage> storage);
  DomNode createCharacterData(NodeType type, const QString& text);

  friend class DomNode;
};

}  // namespace tavu::svg
