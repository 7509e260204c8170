#include "svg/HitTest.h"

#include "svg/CompositeNode.h"
#include "svg/TextNode.h"

#include <cmath>

namespace tavu::svg {

namespace {

// How much a length measures after a transform, on average over directions.
double scaleOf(const QTransform& transform) { return std::sqrt(std::abs(transform.determinant())); }

// Whether nothing the group paints can come near enough: a square turned
// inside the group reaches half its diagonal, farther where the
// transforms below stretch it.
bool outOfReach(const CompositeNode& group, const QPointF& point, double size) {
  const auto box = group.bounds();
  const double reach = size * M_SQRT1_2 * group.maxStretch();
  return box && !box->adjusted(-reach, -reach, reach, reach).contains(point);
}

bool runUnder(const TextRun& run, const QPointF& point) {
  const auto box = run.layout().bounds();
  return run.layout().hitTestChar(float(point.x()), float(point.y())) && box && box->contains(point);
}

void collect(GraphicsNode& node, const QPointF& point, double size, std::vector<PointerHit>& hits) {
  if (const auto* group = dynamic_cast<const CompositeNode*>(&node)) {
    if (outOfReach(*group, point, size)) return;
    const auto& children = group->children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      if (const auto& inverse = (*child)->inverseTransform())
        collect(**child, inverse->map(point), size * scaleOf(*inverse), hits);
      else if (!(*child)->transform())
        collect(**child, point, size, hits);
    }
  } else if (auto* text = dynamic_cast<TextNode*>(&node)) {
    for (const TextRun& run : text->textRuns())
      if (runUnder(run, point)) hits.push_back({text, &run});
  } else if (node.contains(point) || node.intersects(pointerSquare(point, size))) {
    hits.push_back({&node});
  }
}

}  // namespace

QRectF pointerSquare(const QPointF& point, double size) {
  return QRectF(point.x() - size / 2, point.y() - size / 2, size, size);
}

std::vector<PointerHit> hitsUnderPointer(GraphicsNode& node, const QPointF& point, double size) {
  std::vector<PointerHit> hits;
  collect(node, point, size, hits);
  return hits;
}

}  // namespace tavu::svg
