#pragma once

namespace tavu::svg {

class TextNode;

// A character position in a text node of the graphics tree: just before
// or just after one of its characters (indexes among all the node's
// characters).
struct TextMark {
  const TextNode* node = nullptr;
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
