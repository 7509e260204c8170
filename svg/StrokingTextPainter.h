#pragma once

#include "svg/TextPainter.h"

#include <functional>

namespace tavu::svg {

// The default text painter: lays runs out with Qt's text layout and paints
// their glyph outlines with fill and stroke, decorations in the order
// underline, overline, text, line-through.
class StrokingTextPainter : public TextPainter {
public:
  std::vector<TextRun> layout(const AttributedText& text) const override;
  void paint(const TextNode& node, QPainter& painter) const override;

  // Paints the glyphs of every run, in order.
  virtual void paintTextRuns(const std::vector<TextRun>& runs, QPainter& painter) const;
  // Paints one kind of decoration of every run that has it.
  virtual void paintDecorations(const std::vector<TextRun>& runs, QPainter& painter,
                                TextDecoration kind) const;

protected:
  // objectBox is asked only by a paint that is not a plain colour: it
  // costs the outlines of every run.
  static void paintShape(QPainter& painter, const QPainterPath& shape, const TextPaint& paint,
                         const std::function<QRectF()>& objectBox);
};

}  // namespace tavu::svg
