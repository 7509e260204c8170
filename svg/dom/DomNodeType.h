#pragma once

namespace tavu::svg {

// The kinds of node, numbered as the W3C DOM numbers them.
enum class DomNodeType {
  ElementNode = 1,
  AttributeNode = 2,
  TextNode = 3,
  CDATASectionNode = 4,
  CommentNode = 8,
  DocumentNode = 9,
  BaseNode = 21,  // a null handle's
};

}  // namespace tavu::svg
