#pragma once

#include "svg/dom/DomNameTable.h"
#include "svg/dom/DomNodeType.h"
#include "svg/dom/DomTextPool.h"

#include <QSharedData>
#include <QString>
#include <QStringView>
#include <deque>

namespace tavu::svg {

// The nodes of one document, each an entry of an arena addressed by index:
// tree links as indexes, attributes as runs of (name id, text span), names
// interned, text in a pool. A deque keeps every entry where it is as the
// arena grows, so an entry's address names the node for as long as the
// document lives. Handles share the storage; it lives as long as any does.
class DomStorage : public QSharedData {
public:
  static constexpr int NONE = -1;
  static constexpr int DOCUMENT = 0;  // the document node's index

  struct Node {
    int parent = NONE, firstChild = NONE, lastChild = NONE, previousSibling = NONE, nextSibling = NONE;
    int name = NONE;  // of an element
    int firstAttribute = 0, attributeCount = 0;  // an element's run in the attribute arena
    DomTextPool::Span text;  // of character data
    DomNodeType type = DomNodeType::BaseNode;
  };
  struct Attribute {
    int name = NONE;
    DomTextPool::Span value;
  };

  DomStorage();
  DomStorage(const DomStorage&) = delete;
  DomStorage& operator=(const DomStorage&) = delete;

  const Node& node(int index) const { return nodes_[size_t(index)]; }
  const DomName& name(int id) const { return names_[id]; }
  const Attribute& attribute(int element, int slot) const {
    return attributes_[size_t(node(element).firstAttribute + slot)];
  }
  QString text(DomTextPool::Span span) const { return text_.string(span); }
  QStringView textView(DomTextPool::Span span) const { return text_.view(span); }

  int createElement(const QString& namespaceUri, const QString& qualifiedName);
  int createCharacterData(DomNodeType type, QStringView text);
  void setText(int index, QStringView text);

  // Moves child under parent, last; false when the tree would not stay one.
  bool appendChild(int parent, int child);
  // Unlinks child from parent; false when it is not its child.
  bool removeChild(int parent, int child);

  // An element's attribute slot, or NONE.
  int findAttribute(int element, QStringView qualifiedName) const;
  int findAttributeNS(int element, QStringView namespaceUri, QStringView localName) const;
  void setAttribute(int element, const QString& qualifiedName, QStringView value);
  void setAttributeNS(int element, const QString& namespaceUri, const QString& qualifiedName, QStringView value);
  void setAttributeValue(int element, int slot, QStringView value);
  void removeAttribute(int element, int slot);

  // The node after index in document order within root's subtree, or NONE.
  int nextInSubtree(int index, int root) const;

private:
  Node& addNode(DomNodeType type);
  int lastIndex() const { return int(nodes_.size()) - 1; }
  void addAttribute(int element, Attribute attribute);
  bool isAncestorOrSelf(int ancestor, int index) const;

  std::deque<Node> nodes_;
  std::deque<Attribute> attributes_;
  DomNameTable names_;
  DomTextPool text_;
};

}  // namespace tavu::svg
