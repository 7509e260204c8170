#include "svg/dom/DomStorage.h"

namespace tavu::svg {

namespace {
// Names mostly differ in length: that test alone settles most lookups.
bool sameText(QStringView a, QStringView b) { return a.size() == b.size() && a == b; }
}  // namespace

DomStorage::DomStorage() { addNode(DomNodeType::DocumentNode); }

DomStorage::Node& DomStorage::addNode(DomNodeType type) {
  Node& node = nodes_.emplace_back();
  node.type = type;
  return node;
}

int DomStorage::createElement(const QString& namespaceUri, const QString& qualifiedName) {
  addNode(DomNodeType::ElementNode).name = names_.intern(namespaceUri, qualifiedName);
  return lastIndex();
}

int DomStorage::createCharacterData(DomNodeType type, QStringView text) {
  addNode(type).text = text_.add(text);
  return lastIndex();
}

void DomStorage::setText(int index, QStringView text) { nodes_[size_t(index)].text = text_.add(text); }

bool DomStorage::isAncestorOrSelf(int ancestor, int index) const {
  for (int n = index; n != NONE; n = node(n).parent)
    if (n == ancestor) return true;
  return false;
}

bool DomStorage::appendChild(int parent, int child) {
  const DomNodeType parentType = node(parent).type;
  if (parentType != DomNodeType::ElementNode && parentType != DomNodeType::DocumentNode) return false;
  if (child == DOCUMENT || isAncestorOrSelf(child, parent)) return false;
  if (const int oldParent = node(child).parent; oldParent != NONE) removeChild(oldParent, child);
  Node& p = nodes_[size_t(parent)];
  Node& c = nodes_[size_t(child)];
  c.parent = parent;
  c.previousSibling = p.lastChild;
  if (p.lastChild == NONE) p.firstChild = child;
  else nodes_[size_t(p.lastChild)].nextSibling = child;
  p.lastChild = child;
  return true;
}

bool DomStorage::removeChild(int parent, int child) {
  Node& c = nodes_[size_t(child)];
  if (c.parent != parent) return false;
  Node& p = nodes_[size_t(parent)];
  if (c.previousSibling == NONE) p.firstChild = c.nextSibling;
  else nodes_[size_t(c.previousSibling)].nextSibling = c.nextSibling;
  if (c.nextSibling == NONE) p.lastChild = c.previousSibling;
  else nodes_[size_t(c.nextSibling)].previousSibling = c.previousSibling;
  c.parent = c.previousSibling = c.nextSibling = NONE;
  return true;
}

int DomStorage::findAttribute(int element, QStringView qualifiedName) const {
  for (int slot = 0; slot < node(element).attributeCount; ++slot)
    if (sameText(name(attribute(element, slot).name).qualifiedName, qualifiedName)) return slot;
  return NONE;
}

int DomStorage::findAttributeNS(int element, QStringView namespaceUri, QStringView localName) const {
  for (int slot = 0; slot < node(element).attributeCount; ++slot) {
    const DomName& n = name(attribute(element, slot).name);
    if (sameText(n.localName, localName) && n.namespaceUri == namespaceUri) return slot;
  }
  return NONE;
}

void DomStorage::addAttribute(int element, Attribute attribute) {
  Node& e = nodes_[size_t(element)];
  if (size_t(e.firstAttribute + e.attributeCount) != attributes_.size()) {
    // Only the newest run can grow in place: move this one to the end.
    const int moved = int(attributes_.size());
    for (int slot = 0; slot < e.attributeCount; ++slot)
      attributes_.push_back(attributes_[size_t(e.firstAttribute + slot)]);
    e.firstAttribute = moved;
  }
  attributes_.push_back(attribute);
  ++e.attributeCount;
}

void DomStorage::setAttribute(int element, const QString& qualifiedName, QStringView value) {
  if (const int slot = findAttribute(element, qualifiedName); slot != NONE)
    setAttributeValue(element, slot, value);
  else
    addAttribute(element, {names_.intern(QString(), qualifiedName), text_.add(value)});
}

void DomStorage::setAttributeNS(int element, const QString& namespaceUri, const QString& qualifiedName,
                                QStringView value) {
  const int id = names_.intern(namespaceUri, qualifiedName);
  if (const int slot = findAttributeNS(element, namespaceUri, name(id).localName); slot != NONE)
    attributes_[size_t(node(element).firstAttribute + slot)] = {id, text_.add(value)};
  else
    addAttribute(element, {id, text_.add(value)});
}

void DomStorage::setAttributeValue(int element, int slot, QStringView value) {
  attributes_[size_t(node(element).firstAttribute + slot)].value = text_.add(value);
}

void DomStorage::removeAttribute(int element, int slot) {
  Node& e = nodes_[size_t(element)];
  for (int s = slot; s + 1 < e.attributeCount; ++s)
    attributes_[size_t(e.firstAttribute + s)] = attributes_[size_t(e.firstAttribute + s + 1)];
  --e.attributeCount;
}

int DomStorage::nextInSubtree(int index, int root) const {
  if (node(index).firstChild != NONE) return node(index).firstChild;
  for (int n = index; n != root; n = node(n).parent)
    if (node(n).nextSibling != NONE) return node(n).nextSibling;
  return NONE;
}

}  // namespace tavu::svg
