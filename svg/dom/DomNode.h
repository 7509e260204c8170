#pragma once

#include "svg/dom/DomStorage.h"

#include <QExplicitlySharedDataPointer>
#include <QString>

namespace tavu::svg {

class DomAttr;
class DomDocument;
class DomElement;
class DomNamedNodeMap;
class DomNodeList;

// A handle of one node of a document: copyable, comparable, null when it
// names no node. Every handle shares its document's storage and keeps it
// alive. A null handle's questions are answered with nothing (a null
// string, a null node) and its changes are ignored.
class DomNode {
public:
  using NodeType = DomNodeType;
  using enum DomNodeType;

  DomNode() = default;

  bool isNull() const { return !storage_; }
  NodeType nodeType() const;
  bool isElement() const { return nodeType() == ElementNode; }
  // Text and CDATA sections both.
  bool isText() const { return nodeType() == TextNode || isCDATASection(); }
  bool isCDATASection() const { return nodeType() == CDATASectionNode; }
  bool isComment() const { return nodeType() == CommentNode; }
  bool isCharacterData() const { return isText() || isComment(); }

  // The qualified name of an element or attribute, "#text" and so on for
  // the others.
  QString nodeName() const;
  // The text of character data, an attribute's value; null for the others.
  QString nodeValue() const;
  void setNodeValue(const QString& value);
  // Of elements and attributes only.
  QString localName() const;
  QString namespaceURI() const;

  DomNode parentNode() const;
  DomNode firstChild() const;
  DomNode nextSibling() const;
  DomNodeList childNodes() const;
  // The first or last child element, the next or previous sibling one: of
  // the given tag name (see DomElement::tagName) unless that is empty.
  DomElement firstChildElement(const QString& tagName = QString()) const;
  DomElement lastChildElement(const QString& tagName = QString()) const;
  DomElement nextSiblingElement(const QString& tagName = QString()) const;
  DomElement previousSiblingElement(const QString& tagName = QString()) const;
  DomNamedNodeMap attributes() const;
  DomDocument ownerDocument() const;

  // Moves child under this node, as its last child. The child, or a null
  // node when it cannot go there (another document's node, this node or
  // one of its ancestors, a document, or a parent that takes no children).
  DomNode appendChild(const DomNode& child);
  // The child, unlinked; a null node when it is not a child of this one.
  DomNode removeChild(const DomNode& child);

  // This node as an element (or attribute): a null handle when it is none.
  DomElement toElement() const;
  DomAttr toAttr() const;

  // The same for every handle of a node and different from every other
  // node's while its document lives (an attribute's is its element's);
  // null for a null handle.
  const void* identity() const;

  bool operator==(const DomNode& other) const = default;

protected:
  static constexpr int NO_ATTRIBUTE = -1;

  DomNode(QExplicitlySharedDataPointer<DomStorage> storage, int index, int attribute = NO_ATTRIBUTE);
  bool isAttribute() const { return attribute_ != NO_ATTRIBUTE; }
  using Link = int DomStorage::Node::*;

  DomNode at(int index) const;
  // The first element of the tag name (any when empty) from this node's
  // start link on along step links.
  DomElement elementAlong(Link start, Link step, const QString& tagName) const;

  QExplicitlySharedDataPointer<DomStorage> storage_;
  int index_ = -1;  // the node, or an attribute's element
  int attribute_ = NO_ATTRIBUTE;  // the attribute's slot in its element

  friend class DomDocument;
  friend class DomNamedNodeMap;
  friend class DomNodeList;
};

}  // namespace tavu::svg
