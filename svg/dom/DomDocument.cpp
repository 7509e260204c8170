#include "svg/dom/DomDocument.h"

#include "svg/dom/DomStorage.h"

namespace tavu::svg {

DomDocument::DomDocument() : DomNode(QExplicitlySharedDataPointer<DomStorage>(new DomStorage), DomStorage::DOCUMENT) {}

DomDocument::DomDocument(QExplicitlySharedDataPointer<DomStorage> storage)
    : DomNode(storage, storage ? DomStorage::DOCUMENT : DomStorage::NONE) {}

DomElement DomDocument::createElementNS(const QString& namespaceUri, const QString& qualifiedName) {
  if (isNull()) return DomElement();
  return DomElement(storage_, storage_->createElement(namespaceUri, qualifiedName));
}

DomNode DomDocument::createCharacterData(NodeType type, const QString& text) {
  if (isNull()) return DomNode();
  return DomNode(storage_, storage_->createCharacterData(type, text));
}

DomNode DomDocument::createTextNode(const QString& text) { return createCharacterData(TextNode, text); }

DomNode DomDocument::createCDATASection(const QString& text) { return createCharacterData(CDATASectionNode, text); }

DomNode DomDocument::createComment(const QString& text) { return createCharacterData(CommentNode, text); }

DomNodeList DomDocument::elementsByTagNameNS(const QString& namespaceUri, const QString& localName) const {
  std::vector<int> found;
  for (int n = index_; n != DomStorage::NONE; n = storage_->nextInSubtree(n, index_)) {
    const DomStorage::Node& node = storage_->node(n);
    if (node.type != ElementNode) continue;
    const DomName& name = storage_->name(node.name);
    if (name.localName == localName && name.namespaceUri == namespaceUri) found.push_back(n);
  }
  return DomNodeList(storage_, std::move(found));
}

}  // namespace tavu::svg
