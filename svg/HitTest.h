#pragma once

#include <QPointF>
#include <QRectF>
#include <vector>

namespace tavu::svg {

class GraphicsNode;
class TextRun;

// A leaf under a pointer; for text, one of its runs under the point.
struct PointerHit {
  GraphicsNode* node = nullptr;
  const TextRun* run = nullptr;  // set for text nodes only
};

// The square of side size centred on point: what a pointer covers.
QRectF pointerSquare(const QPointF& point, double size);

// The leaves under a pointer, the topmost first: point and size are in the
// user space of node, and both are mapped into each leaf's user space on
// the way down. Shapes and images count when they hold the point or meet
// the square, texts only at the exact point, once per run under it.
// Groups the square cannot reach, and nodes whose transform cannot be
// inverted (they paint nothing), are skipped with all they hold: one
// touch stays far below a frame on a large drawing.
std::vector<PointerHit> hitsUnderPointer(GraphicsNode& node, const QPointF& point, double size);

}  // namespace tavu::svg
