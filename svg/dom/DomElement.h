#pragma once

#include "svg/dom/DomAttr.h"
#include "svg/dom/DomNode.h"

namespace tavu::svg {

// A handle of an element. Attributes are found by qualified name, or by
// namespace and local name.
class DomElement : public DomNode {
public:
  DomElement() = default;

  // The name without its prefix.
  QString tagName() const { return localName(); }
  // The value, or defaultValue when the element has no such attribute.
  QString attribute(const QString& qualifiedName, const QString& defaultValue = QString()) const;
  QString attributeNS(const QString& namespaceUri, const QString& localName,
                      const QString& defaultValue = QString()) const;
  bool hasAttribute(const QString& qualifiedName) const;
  // The attribute itself, a null one when the element has none of that name.
  DomAttr attributeNode(const QString& qualifiedName) const;
  void setAttribute(const QString& qualifiedName, const QString& value);
  void setAttributeNS(const QString& namespaceUri, const QString& qualifiedName, const QString& value);
  void removeAttribute(const QString& qualifiedName);
  // The text of every text and CDATA node below, in document order.
  QString text() const;

private:
  using DomNode::DomNode;
  QString valueOrDefault(int slot, const QString& defaultValue) const;

  friend class DomDocument;
  friend class DomNode;
};

}  // namespace tavu::svg
