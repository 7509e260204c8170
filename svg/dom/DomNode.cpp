#include "svg/dom/DomNode.h"

#include "svg/dom/DomAttr.h"
#include "svg/dom/DomDocument.h"
#include "svg/dom/DomElement.h"
#include "svg/dom/DomNamedNodeMap.h"
#include "svg/dom/DomNodeList.h"

namespace tavu::svg {

DomNode::DomNode(QExplicitlySharedDataPointer<DomStorage> storage, int index, int attribute)
    : storage_(std::move(storage)), index_(index), attribute_(attribute) {}

DomNode DomNode::at(int index) const { return index == DomStorage::NONE ? DomNode() : DomNode(storage_, index); }

DomNode::NodeType DomNode::nodeType() const {
  if (isNull()) return BaseNode;
  return isAttribute() ? AttributeNode : storage_->node(index_).type;
}

QString DomNode::nodeName() const {
  switch (nodeType()) {
    case ElementNode: return storage_->name(storage_->node(index_).name).qualifiedName;
    case AttributeNode: return storage_->name(storage_->attribute(index_, attribute_).name).qualifiedName;
    case TextNode: return QStringLiteral("#text");
    case CDATASectionNode: return QStringLiteral("#cdata-section");
    case CommentNode: return QStringLiteral("#comment");
    case DocumentNode: return QStringLiteral("#document");
    case BaseNode: break;
  }
  return QString();
}

QString DomNode::nodeValue() const {
  if (isAttribute()) return storage_->text(storage_->attribute(index_, attribute_).value);
  return isCharacterData() ? storage_->text(storage_->node(index_).text) : QString();
}

void DomNode::setNodeValue(const QString& value) {
  if (isAttribute()) storage_->setAttributeValue(index_, attribute_, value);
  else if (isCharacterData()) storage_->setText(index_, value);
}

QString DomNode::localName() const {
  if (isAttribute()) return storage_->name(storage_->attribute(index_, attribute_).name).localName;
  return isElement() ? storage_->name(storage_->node(index_).name).localName : QString();
}

QString DomNode::namespaceURI() const {
  if (isAttribute()) return storage_->name(storage_->attribute(index_, attribute_).name).namespaceUri;
  return isElement() ? storage_->name(storage_->node(index_).name).namespaceUri : QString();
}

DomNode DomNode::parentNode() const {
  return isNull() || isAttribute() ? DomNode() : at(storage_->node(index_).parent);
}

DomNode DomNode::firstChild() const {
  return isNull() || isAttribute() ? DomNode() : at(storage_->node(index_).firstChild);
}

DomNode DomNode::nextSibling() const {
  return isNull() || isAttribute() ? DomNode() : at(storage_->node(index_).nextSibling);
}

DomNodeList DomNode::childNodes() const {
  std::vector<int> children;
  if (!isNull() && !isAttribute())
    for (int c = storage_->node(index_).firstChild; c != DomStorage::NONE; c = storage_->node(c).nextSibling)
      children.push_back(c);
  return DomNodeList(storage_, std::move(children));
}

DomElement DomNode::elementAlong(Link start, Link step, const QString& tagName) const {
  if (isNull() || isAttribute()) return DomElement();
  for (int n = storage_->node(index_).*start; n != DomStorage::NONE; n = storage_->node(n).*step) {
    const DomStorage::Node& node = storage_->node(n);
    if (node.type == ElementNode && (tagName.isEmpty() || storage_->name(node.name).localName == tagName))
      return DomElement(storage_, n);
  }
  return DomElement();
}

DomElement DomNode::firstChildElement(const QString& tagName) const {
  return elementAlong(&DomStorage::Node::firstChild, &DomStorage::Node::nextSibling, tagName);
}

DomElement DomNode::lastChildElement(const QString& tagName) const {
  return elementAlong(&DomStorage::Node::lastChild, &DomStorage::Node::previousSibling, tagName);
}

DomElement DomNode::nextSiblingElement(const QString& tagName) const {
  return elementAlong(&DomStorage::Node::nextSibling, &DomStorage::Node::nextSibling, tagName);
}

DomElement DomNode::previousSiblingElement(const QString& tagName) const {
  return elementAlong(&DomStorage::Node::previousSibling, &DomStorage::Node::previousSibling, tagName);
}

DomNamedNodeMap DomNode::attributes() const {
  return isElement() ? DomNamedNodeMap(storage_, index_) : DomNamedNodeMap();
}

DomDocument DomNode::ownerDocument() const { return isNull() ? DomDocument(QExplicitlySharedDataPointer<DomStorage>()) : DomDocument(storage_); }

DomNode DomNode::appendChild(const DomNode& child) {
  if (isNull() || isAttribute() || child.storage_ != storage_ || child.isAttribute()) return DomNode();
  return storage_->appendChild(index_, child.index_) ? child : DomNode();
}

DomNode DomNode::removeChild(const DomNode& child) {
  if (isNull() || isAttribute() || child.storage_ != storage_ || child.isAttribute()) return DomNode();
  return storage_->removeChild(index_, child.index_) ? child : DomNode();
}

DomElement DomNode::toElement() const { return isElement() ? DomElement(storage_, index_) : DomElement(); }

DomAttr DomNode::toAttr() const { return isAttribute() ? DomAttr(storage_, index_, attribute_) : DomAttr(); }

const void* DomNode::identity() const {
  if (isNull()) return nullptr;
  return &storage_->node(index_);
}

}  // namespace tavu::svg
