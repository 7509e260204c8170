#pragma once

#include "svg/PathParser.h"

#include "svg/Dom.h"
#include <memory>
#include <optional>

namespace tavu::svg {

class BuildSession;
class CompositeNode;
class GraphicsNode;
class ShapeNode;
class Style;

// Basic shapes and paths, with their paint and markers.
class ShapeBuilder {
public:
  explicit ShapeBuilder(BuildSession& session) : session_(session) {}

  std::unique_ptr<GraphicsNode> buildShape(const DomElement& element, const Style& style, int depth);
  // The outline of a shape element (also the path a textPath follows).
  std::optional<PathData> shapeGeometry(const DomElement& element, const Style& style) const;

private:
  std::unique_ptr<CompositeNode> buildMarkers(const ShapeNode& shape, const PathData& data, const Style& style,
                                              double strokeWidth, int depth);
  std::unique_ptr<GraphicsNode> buildMarker(const DomElement& marker, const QPointF& at, double angle,
                                            double strokeWidth, int depth);

  BuildSession& session_;
};

}  // namespace tavu::svg
