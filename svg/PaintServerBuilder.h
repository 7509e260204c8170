#pragma once

#include "svg/TextStyle.h"

#include "svg/Dom.h"
#include <QHash>
#include <QSet>
#include <memory>

namespace tavu::svg {

class BuildSession;
class PaintServer;
class ShapeNode;
class Style;

// Fills and strokes: colours, gradients and patterns (each built once per
// element), stroke geometry and paint order.
class PaintServerBuilder {
public:
  explicit PaintServerBuilder(BuildSession& session) : session_(session) {}

  // The fill, stroke and their order of a shape.
  void paintShape(ShapeNode& shape, const Style& style, int depth);
  TextPaint textPaint(const Style& style, int depth);
  // The paint a fill or stroke value stands for; none for "none" and for a
  // reference that fails without a fallback.
  std::shared_ptr<const PaintServer> paintServer(const QString& value, const Style& style, int depth);
  StrokeStyle strokeStyle(const Style& style) const;

private:
  std::shared_ptr<const PaintServer> referencedPaint(const DomElement& element, int depth);
  std::shared_ptr<const PaintServer> buildGradient(const DomElement& element);
  // reusable is cleared when the pattern is cut for a cycle through a
  // pattern being built, which a later use may not meet.
  std::shared_ptr<const PaintServer> buildPattern(const DomElement& element, int depth, bool* reusable);
  QString paintValue(const Style& style, const QString& property) const;

  BuildSession& session_;
  QHash<const void*, std::shared_ptr<const PaintServer>> paints_;
  // Patterns that content inside them referred back to while they were built.
  QSet<const void*> reachedAgain_;
  // Patterns cut for coming round to a pattern, while that one is built.
  QHash<const void*, const void*> cutWhileBuilding_;
};

}  // namespace tavu::svg
