#pragma once

#include "svg/dom/DomNode.h"

namespace tavu::svg {

// A handle of one attribute of an element.
class DomAttr : public DomNode {
public:
  DomAttr() = default;

  QString name() const { return nodeName(); }
  QString value() const { return nodeValue(); }

private:
  using DomNode::DomNode;

  friend class DomElement;
  friend class DomNode;
};

}  // namespace tavu::svg
