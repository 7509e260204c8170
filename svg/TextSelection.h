#pragma once

#include <QtGlobal>

namespace tavu::svg {

class TextNode;

// A character position in a text node of the graphics tree: just before
// or just after one of its characters (indexes among all the node's
// characters). The node's address alone does not name it: a newer tree
// may hold another node there, so the mark keeps the generation of the
// node's tree too.
struct TextMark {
  const TextNode* node = nullptr;
  quint64 treeGeneration = 0;  // 0: of no tree
  int index = 0;
  bool beforeChar = true;

  // The position between characters that the mark stands for.
  int position() const { return beforeChar ? index : index + 1; }
};

// The selected characters of a text node: begin up to, not including, end.
struct TextSelection {
  const TextNode* node = nullptr;
  int begin = 0;
  int end = 0;
};

}  // namespace tavu::svg
