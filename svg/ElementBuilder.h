#pragma once

#include "svg/Dom.h"
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <memory>

namespace tavu::svg {

class BuildSession;
class CanvasGraphicsNode;
class CompositeNode;
class GraphicsNode;
class RootGraphicsNode;
class Style;

// The document's structure: the root, groups, switch and nested svg
// elements; hands each drawn element to the builder of its feature and
// gives it its transform and group effects.
class ElementBuilder {
public:
  explicit ElementBuilder(BuildSession& session) : session_(session) {}

  std::unique_ptr<RootGraphicsNode> buildRoot();
  // The node of an element and its content, or none when nothing is drawn.
  std::unique_ptr<GraphicsNode> buildElement(const DomElement& element, const Style* parentStyle, int depth);
  void buildChildren(const DomElement& element, const Style* style, CompositeNode& group, int depth);
  // A nested svg, or one a use references (useSize: the use's width and height).
  std::unique_ptr<GraphicsNode> buildNestedSvg(const DomElement& element, const Style* style, int depth,
                                               const QSizeF* useSize);
  void applyGroupEffects(GraphicsNode& node, const Style& style, int depth);
  // Whether requiredExtensions and systemLanguage let the element be drawn.
  bool passesConditions(const DomElement& element) const;
  // A transform about the element's transform-origin.
  QTransform aroundOrigin(const QTransform& transform, const DomElement& element, const Style& style) const;

  // The viewport rectangle as seen from inside a viewBox mapping.
  static QRectF clipInside(const QTransform& mapping, const QRectF& viewport);
  // Viewports clip unless told otherwise (svg, symbol, marker, pattern).
  static bool clipsOverflow(const Style& style);

private:
  std::unique_ptr<GraphicsNode> buildSwitch(const DomElement& element, const Style* style, int depth);
  void applyTransform(GraphicsNode& node, const DomElement& element, const Style& style) const;

  BuildSession& session_;
};

}  // namespace tavu::svg
