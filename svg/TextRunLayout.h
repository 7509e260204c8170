#pragma once

#include "svg/TextStyle.h"

#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <optional>

namespace tavu::svg {

// The laid-out glyphs of one text run in the text node's user space.
class TextRunLayout {
public:
  TextRunLayout() = default;
  // cells: one box per character (advance by ascent plus descent).
  TextRunLayout(const QPainterPath& glyphs, const QList<QRectF>& cells,
                const QList<QPointF>& glyphPositions);

  // The index (within the run) of the character whose box holds the point,
  // or none.
  std::optional<int> hitTestChar(float x, float y) const;
  // The boxes of all characters together; none for an empty run.
  std::optional<QRectF> bounds() const;
  // The glyph outlines, ready to fill.
  const QPainterPath& outline() const { return glyphs_; }
  const QList<QRectF>& characterCells() const { return cells_; }
  const QList<QPointF>& glyphPositions() const { return glyphPositions_; }

  // A decoration line's corners: a rectangle turned as its glyphs are.
  void setDecoration(TextDecoration kind, const QPolygonF& line);
  std::optional<QPolygonF> decoration(TextDecoration kind) const;

private:
  QPainterPath glyphs_;
  QList<QRectF> cells_;
  QList<QPointF> glyphPositions_;
  std::optional<QRectF> bounds_;
  std::optional<QPolygonF> decorations_[3];
};

}  // namespace tavu::svg
