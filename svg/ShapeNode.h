#pragma once

#include "svg/GraphicsNode.h"

#include <QList>
#include <QPainterPath>
#include <memory>
#include <mutex>

namespace tavu::svg {

class CompositeNode;
class PaintServer;

struct StrokeStyle {
  double width = 1;
  Qt::PenCapStyle cap = Qt::FlatCap;
  Qt::PenJoinStyle join = Qt::SvgMiterJoin;
  double miterLimit = 4;
  QList<double> dashes;  // user units; empty for a solid line
  double dashOffset = 0;

  QPen pen(const QBrush& brush) const;
};

// A leaf with a path, its fill and stroke, and its markers.
class ShapeNode : public GraphicsNode {
public:
  explicit ShapeNode(const QPainterPath& path);
  ~ShapeNode() override;

  const QPainterPath& path() const { return path_; }
  void setFill(std::shared_ptr<const PaintServer> paint, double opacity, Qt::FillRule rule);
  void setStroke(std::shared_ptr<const PaintServer> paint, double opacity, const StrokeStyle& style);
  void setMarkers(std::unique_ptr<CompositeNode> markers);
  // Strokes before the fill ("paint-order: stroke") and markers first.
  void setPaintOrder(bool strokeFirst, bool markersFirst);
  void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }
  bool hasFill() const { return fill_ != nullptr; }
  bool hasStroke() const { return stroke_ != nullptr; }

  std::optional<QRectF> bounds() const override;
  std::optional<QRectF> geometryBounds() const override;
  bool contains(const QPointF& point) const override;
  bool intersects(const QRectF& rect) const override;

  // The area covered by the stroke, as a filled outline.
  const QPainterPath& strokeOutline() const;

protected:
  void paintContent(QPainter& painter) const override;

private:
  void paintFill(QPainter& painter) const;
  void paintStroke(QPainter& painter) const;
  void paintMarkers(QPainter& painter) const;
  // A quick, generous box around the painted path, for early rejection.
  void updateReach();

  QPainterPath path_;
  QRectF pathBounds_;
  QRectF reach_;
  std::shared_ptr<const PaintServer> fill_;
  double fillOpacity_ = 1;
  std::shared_ptr<const PaintServer> stroke_;
  double strokeOpacity_ = 1;
  StrokeStyle strokeStyle_;
  std::unique_ptr<CompositeNode> markers_;
  bool strokeFirst_ = false;
  bool markersFirst_ = false;
  bool visible_ = true;
  mutable std::once_flag outlineOnce_;
  mutable QPainterPath strokeOutline_;
};

}  // namespace tavu::svg
