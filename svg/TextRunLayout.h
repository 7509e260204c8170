#pragma once

#include "svg/TextStyle.h"

#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>
#include <optional>

namespace tavu::svg {

// Glyph outlines as the font cache shares them and where each stands: a
// run's outline is put together whenever it is asked for, not kept, since
// outlines cost kilobytes a text and a drawing may hold thousands of texts.
struct PlacedGlyphs {
  QList<QPainterPath> outlines;
  QList<QPointF> offsets;  // of each outline, in the units shaped in
  QTransform toUser;       // from those units to the run's own

  void add(const QPainterPath& outline, const QPointF& offset);
  // The outlines together, filled by their own winding.
  QPainterPath path() const;
};

// The laid-out glyphs of one text run in the text node's user space.
class TextRunLayout {
public:
  TextRunLayout() = default;
  // cells: one box per character (advance by ascent plus descent);
  // placement maps the glyphs into the node's user space.
  TextRunLayout(const PlacedGlyphs& glyphs, const QTransform& placement, const QList<QRectF>& cells,
                const QList<QPointF>& glyphPositions);

  // The index (within the run) of the character whose box holds the point,
  // or none.
  std::optional<int> hitTestChar(float x, float y) const;
  // The boxes of all characters together; none for an empty run.
  std::optional<QRectF> bounds() const;
  // The run's share of its text's object bounding box: its advances along
  // the line and its ink across it (the baseline alone without ink).
  std::optional<QRectF> objectBox() const;
  // The glyph outlines, ready to fill.
  QPainterPath outline() const { return placement_.map(glyphs_.path()); }
  const QList<QRectF>& characterCells() const { return cells_; }
  const QList<QPointF>& glyphPositions() const { return glyphPositions_; }

  // A decoration line's corners: a rectangle turned as its glyphs are.
  void setDecoration(TextDecoration kind, const QPolygonF& line);
  std::optional<QPolygonF> decoration(TextDecoration kind) const;

private:
  PlacedGlyphs glyphs_;
  QTransform placement_;
  QList<QRectF> cells_;
  QList<QPointF> glyphPositions_;
  std::optional<QRectF> bounds_;
  std::optional<QPolygonF> decorations_[3];
};

}  // namespace tavu::svg
