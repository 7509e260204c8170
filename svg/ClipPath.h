#pragma once

#include "svg/CompositeNode.h"

#include <QRectF>
#include <QTransform>
#include <memory>
#include <optional>

namespace tavu::svg {

class Layer;

// A clipPath: shapes whose union, painted opaque, is the area kept.
class ClipPath {
public:
  ClipPath(std::unique_ptr<CompositeNode> content, bool objectBoundingBox, const QTransform& transform);

  // A clip-path on the clipPath element itself narrows it further.
  void setClip(std::shared_ptr<const ClipPath> clip) { clip_ = std::move(clip); }

  // Paints the kept area as alpha into an empty layer over the clipped
  // node's user space; objectBox is the node's object bounding box.
  void paintCoverage(Layer& layer, const QRectF& objectBox) const;
  bool contains(const QPointF& point, const QRectF& objectBox) const;
  std::optional<QRectF> bounds(const QRectF& objectBox) const;

private:
  QTransform contentTransform(const QRectF& objectBox) const;

  std::unique_ptr<CompositeNode> content_;
  bool objectBoundingBox_;
  QTransform transform_;
  std::shared_ptr<const ClipPath> clip_;
};

// Maps the unit square onto a bounding box (objectBoundingBox units).
QTransform boundingBoxTransform(const QRectF& box);

}  // namespace tavu::svg
