#pragma once

#include "svg/GraphicsNode.h"

#include <memory>
#include <mutex>
#include <vector>

namespace tavu::svg {

// A group: ordered children, the first painted first. Its bounds are
// worked out once, when first asked: a tree is not changed once built.
class CompositeNode : public GraphicsNode {
public:
  void append(std::unique_ptr<GraphicsNode> child);
  const std::vector<std::unique_ptr<GraphicsNode>>& children() const { return children_; }
  bool isEmpty() const { return children_.empty(); }

  std::optional<QRectF> bounds() const override;
  std::optional<QRectF> geometryBounds() const override;
  // The children's bounds (geometry alone, or all they paint) before the
  // group's own clip, without fixing the group's: for a build not yet done.
  std::optional<QRectF> childrenBounds(bool geometry) const { return unite(geometry); }
  bool contains(const QPointF& point) const override;
  bool intersects(const QRectF& rect) const override;
  // How far a square in the user space of a node below may reach in the
  // group's space, as a multiple of its half diagonal there: 1 while the
  // transforms below are moves, turns and uniform scales, more where they
  // stretch one way more than another. Worked out once, as the bounds are.
  virtual double maxStretch() const;

  // Groups that clip their content to a viewport (nested svg, symbol,
  // markers and patterns with overflow hidden).
  void setViewportClip(const std::optional<QRectF>& rect) { viewportClip_ = rect; }

protected:
  void paintContent(QPainter& painter) const override;
  double stretchOfChildren() const;

private:
  std::optional<QRectF> unite(bool geometry) const;

  std::vector<std::unique_ptr<GraphicsNode>> children_;
  std::optional<QRectF> viewportClip_;
  mutable std::once_flag boundsOnce_;
  mutable std::optional<QRectF> bounds_, geometryBounds_;
  mutable std::once_flag stretchOnce_;
  mutable double stretch_ = 1;
};

}  // namespace tavu::svg
