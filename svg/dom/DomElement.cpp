#include "svg/dom/DomElement.h"

#include "svg/dom/DomStorage.h"

namespace tavu::svg {

QString DomElement::valueOrDefault(int slot, const QString& defaultValue) const {
  return slot == DomStorage::NONE ? defaultValue : storage_->text(storage_->attribute(index_, slot).value);
}

QString DomElement::attribute(const QString& qualifiedName, const QString& defaultValue) const {
  if (isNull()) return defaultValue;
  return valueOrDefault(storage_->findAttribute(index_, qualifiedName), defaultValue);
}

QString DomElement::attributeNS(const QString& namespaceUri, const QString& localName,
                                const QString& defaultValue) const {
  if (isNull()) return defaultValue;
  return valueOrDefault(storage_->findAttributeNS(index_, namespaceUri, localName), defaultValue);
}

bool DomElement::hasAttribute(const QString& qualifiedName) const {
  return !isNull() && storage_->findAttribute(index_, qualifiedName) != DomStorage::NONE;
}

DomAttr DomElement::attributeNode(const QString& qualifiedName) const {
  if (isNull()) return DomAttr();
  const int slot = storage_->findAttribute(index_, qualifiedName);
  return slot == DomStorage::NONE ? DomAttr() : DomAttr(storage_, index_, slot);
}

void DomElement::setAttribute(const QString& qualifiedName, const QString& value) {
  if (!isNull()) storage_->setAttribute(index_, qualifiedName, value);
}

void DomElement::setAttributeNS(const QString& namespaceUri, const QString& qualifiedName, const QString& value) {
  if (!isNull()) storage_->setAttributeNS(index_, namespaceUri, qualifiedName, value);
}

void DomElement::removeAttribute(const QString& qualifiedName) {
  if (isNull()) return;
  if (const int slot = storage_->findAttribute(index_, qualifiedName); slot != DomStorage::NONE)
    storage_->removeAttribute(index_, slot);
}

QString DomElement::text() const {
  QString text;
  if (isNull()) return text;
  for (int n = index_; n != DomStorage::NONE; n = storage_->nextInSubtree(n, index_)) {
    const DomStorage::Node& node = storage_->node(n);
    if (node.type == TextNode || node.type == CDATASectionNode) text += storage_->textView(node.text);
  }
  return text;
}

}  // namespace tavu::svg
