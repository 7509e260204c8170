#include "svg/TextRunLayout.h"

namespace tavu::svg {

void PlacedGlyphs::add(const QPainterPath& outline, const QPointF& offset) {
  outlines.append(outline);
  offsets.append(offset);
}

QPainterPath PlacedGlyphs::path() const {
  QPainterPath result;
  for (qsizetype i = 0; i < outlines.size(); ++i) {
    QPainterPath glyph = outlines[i];
    glyph.translate(offsets[i]);
    result.addPath(toUser.map(glyph));
  }
  result.setFillRule(Qt::WindingFill);
  return result;
}

TextRunLayout::TextRunLayout(const PlacedGlyphs& glyphs, const QTransform& placement, const QList<QRectF>& cells,
                             const QList<QPointF>& glyphPositions)
    : glyphs_(glyphs), placement_(placement), cells_(cells), glyphPositions_(glyphPositions) {
  for (const QRectF& cell : cells_) bounds_ = bounds_ ? bounds_->united(cell) : cell;
}

std::optional<int> TextRunLayout::hitTestChar(float x, float y) const {
  const QPointF point(x, y);
  if (!bounds_ || !bounds_->contains(point)) return std::nullopt;
  for (qsizetype i = 0; i < cells_.size(); ++i)
    if (cells_[i].contains(point)) return int(i);
  return std::nullopt;
}

std::optional<QRectF> TextRunLayout::bounds() const { return bounds_; }

std::optional<QRectF> TextRunLayout::objectBox() const {
  bool invertible = false;
  const QTransform toLine = placement_.inverted(&invertible);
  if (!bounds_ || !invertible) return bounds_;
  // In the frame the run was shaped in, the line runs along x.
  QRectF advances;
  for (const QRectF& cell : cells_) advances = advances.united(toLine.mapRect(cell));
  const QPainterPath ink = glyphs_.path();
  const QRectF across = ink.isEmpty() ? QRectF() : ink.boundingRect();
  return placement_.mapRect(QRectF(QPointF(std::min(advances.left(), across.left()), across.top()),
                                   QPointF(std::max(advances.right(), across.right()), across.bottom())));
}

void TextRunLayout::setDecoration(TextDecoration kind, const QPolygonF& line) {
  decorations_[int(kind)] = line;
}

std::optional<QPolygonF> TextRunLayout::decoration(TextDecoration kind) const {
  return decorations_[int(kind)];
}

}  // namespace tavu::svg
