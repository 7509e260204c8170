#pragma once

#include "svg/PaintServer.h"
#include "svg/ViewBox.h"

#include <memory>
#include <optional>

namespace tavu::svg {

class CompositeNode;

// A pattern: its content painted once into a tile and repeated.
class PatternPaint : public PaintServer {
public:
  struct Geometry {
    QRectF tile;  // x, y, width, height of one tile
    bool objectBoundingBox = true;
    bool contentObjectBoundingBox = false;
    QTransform transform;
    std::optional<QRectF> viewBox;
    PreserveAspectRatio aspect;
  };
  PatternPaint(std::unique_ptr<CompositeNode> content, const Geometry& geometry);
  ~PatternPaint() override;

  std::optional<QBrush> brush(const QRectF& objectBox, double opacity,
                              const QTransform& userToDevice) const override;

private:
  std::unique_ptr<CompositeNode> content_;
  Geometry geometry_;
};

}  // namespace tavu::svg
