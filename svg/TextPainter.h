#pragma once

#include "svg/AttributedText.h"
#include "svg/TextRun.h"

#include <QPainter>
#include <QPainterPath>
#include <vector>

namespace tavu::svg {

class TextNode;

// Lays out and paints the text of text nodes. The build context holds the
// one in use; a program may put its own there.
class TextPainter {
public:
  virtual ~TextPainter();
  // Splits the text into runs and lays each out.
  virtual std::vector<TextRun> layout(const AttributedText& text) const = 0;
  // Paints one text node in its user space.
  virtual void paint(const TextNode& node, QPainter& painter) const = 0;
  // The node's outline: its glyph outlines together.
  virtual QPainterPath outline(const TextNode& node) const;
};

}  // namespace tavu::svg
