#pragma once

#include "svg/AttributedText.h"
#include "svg/GraphicsNode.h"
#include "svg/TextRun.h"
#include "svg/TextSelection.h"

#include <memory>
#include <vector>

namespace tavu::svg {

class TextPainter;

// A text element: its characters, laid out into runs by the text painter.
class TextNode : public GraphicsNode {
public:
  TextNode(const AttributedText& text, std::shared_ptr<const TextPainter> painter);

  const AttributedText& attributedText() const { return text_; }
  // The runs in text order; empty when the text has no characters.
  const std::vector<TextRun>& textRuns() const { return runs_; }
  const TextPainter& textPainter() const { return *painter_; }
  QPainterPath outline() const;
  // The mark before (or after) the character at index among the node's
  // characters.
  TextMark getMarkerForChar(int index, bool beforeChar) const;
  // The boxes of the characters from begin up to end, in the node's user
  // space.
  QList<QRectF> characterCells(int begin, int end) const;

  std::optional<QRectF> bounds() const override;
  std::optional<QRectF> geometryBounds() const override;
  bool contains(const QPointF& point) const override;
  bool intersects(const QRectF& rect) const override;

protected:
  void paintContent(QPainter& painter) const override;

private:
  AttributedText text_;
  std::shared_ptr<const TextPainter> painter_;
  std::vector<TextRun> runs_;
  std::optional<QRectF> cells_;
  std::optional<QRectF> objectBox_;
  std::optional<QRectF> painted_;
};

}  // namespace tavu::svg
