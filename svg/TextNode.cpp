#include "svg/TextNode.h"

#include "svg/ContextPaintServer.h"
#include "svg/RootGraphicsNode.h"
#include "svg/TextPainter.h"

#include <QPainterPathStroker>
#include <algorithm>

namespace tavu::svg {

namespace {
void unite(std::optional<QRectF>& total, const QRectF& rect) {
  total = total ? total->united(rect) : rect;
}

bool borrowsContext(const TextPaint& paint) {
  return dynamic_cast<const ContextPaintServer*>(paint.fill.get()) ||
         dynamic_cast<const ContextPaintServer*>(paint.stroke.get());
}

void layFor(TextPaint& paint, const GraphicsNode* node) {
  paint.fill = ContextPaintServer::onShape(paint.fill, node);
  paint.stroke = ContextPaintServer::onShape(paint.stroke, node);
}

// The text with its context paints, decorations' too, laid out for node.
AttributedText withContextPaintFor(const AttributedText& text, const GraphicsNode* node) {
  AttributedText result = text;
  for (auto& style : result.styles) {
    const auto lines = {&TextStyle::underline, &TextStyle::overline, &TextStyle::lineThrough};
    bool borrows = borrowsContext(style->paint);
    for (auto line : lines) borrows = borrows || ((*style).*line && borrowsContext(((*style).*line)->paint));
    if (!borrows) continue;
    auto own = std::make_shared<TextStyle>(*style);
    layFor(own->paint, node);
    for (auto line : lines)
      if ((*own).*line) layFor(((*own).*line)->paint, node);
    style = std::move(own);
  }
  return result;
}
}  // namespace

TextNode::TextNode(const AttributedText& text, std::shared_ptr<const TextPainter> painter)
    : text_(withContextPaintFor(text, this)), painter_(std::move(painter)), runs_(painter_->layout(text_)) {
  for (const TextRun& run : runs_) {
    const auto cells = run.layout().bounds();
    if (!cells) continue;
    unite(cells_, *cells);
    const QPainterPath outline = run.layout().outline();
    QRectF ink = cells->united(outline.boundingRect());
    // Mitres reach out to their limit, past half the stroke's width.
    if (run.style().paint.stroke) {
      const QPainterPathStroker stroker(run.style().paint.strokeStyle.pen(QBrush()));
      ink = ink.united(stroker.createStroke(outline).boundingRect());
    }
    for (auto kind : {TextDecoration::Underline, TextDecoration::Overline, TextDecoration::LineThrough})
      if (const auto line = run.layout().decoration(kind)) ink = ink.united(line->boundingRect());
    unite(painted_, ink);
  }
  objectBox_ = objectBoundingBox(runs_);
}

TextMark TextNode::getMarkerForChar(int index, bool beforeChar) const {
  const GraphicsNode* top = this;
  while (top->parent()) top = top->parent();
  const auto* root = dynamic_cast<const RootGraphicsNode*>(top);
  return {this, root ? root->generation() : 0, index, beforeChar};
}

QPainterPath TextNode::outline() const { return painter_->outline(*this); }

QList<QRectF> TextNode::characterCells(int begin, int end) const {
  QList<QRectF> cells;
  for (const TextRun& run : runs_) {
    const CharacterIterator& characters = run.characters();
    const QList<QRectF>& runCells = run.layout().characterCells();
    const int from = std::max(begin, characters.beginIndex()), to = std::min(end, characters.endIndex());
    for (int i = from; i < to; ++i)
      if (i - characters.beginIndex() < runCells.size()) cells.append(runCells[i - characters.beginIndex()]);
  }
  return cells;
}

std::optional<QRectF> TextNode::bounds() const { return clippedBounds(painted_, cells_.value_or(QRectF())); }

std::optional<QRectF> TextNode::geometryBounds() const { return objectBox_; }

bool TextNode::contains(const QPointF& point) const {
  if (!cells_ || !cells_->contains(point) || !clipHolds(point)) return false;
  for (const TextRun& run : runs_)
    if (run.style().visible && run.layout().hitTestChar(float(point.x()), float(point.y())))
      return true;
  return false;
}

bool TextNode::intersects(const QRectF& rect) const {
  if (!cells_ || !cells_->intersects(rect)) return false;
  for (const TextRun& run : runs_) {
    const auto box = run.layout().bounds();
    if (run.style().visible && box && box->intersects(rect)) return true;
  }
  return false;
}

void TextNode::paintContent(QPainter& painter) const { painter_->paint(*this, painter); }

}  // namespace tavu::svg
