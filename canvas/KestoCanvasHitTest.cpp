// Hit testing: the nodes under a point.
#include "canvas/KestoCanvas.h"

#include "canvas/TraceText.h"
#include "svg/CanvasGraphicsNode.h"
#include "svg/TextNode.h"
#include "util/StandardStreams.h"

#include <cmath>

namespace tavu {

namespace {

// How much a length of the outer space measures inside a transform whose
// inverse this is.
double scaleOf(const QTransform& inverse) { return std::sqrt(std::abs(inverse.determinant())); }

// Whether nothing a group paints comes within the square of side size
// around point: its descendants then cannot count, and the walk skips them,
// which keeps a touch on a large drawing far below a frame.
bool outOfReach(const svg::CompositeNode& group, const QPointF& point, double size) {
  const auto box = group.bounds();
  const double half = size / 2;
  return box && !box->adjusted(-half, -half, half, half).contains(point);
}

}  // namespace

QList<svg::GraphicsNode*> KestoCanvas::getNodesAt(const QPointF& point, double size) {
  selectedTextChunk.reset();
  QList<svg::GraphicsNode*> result;
  const QTransform inverse = getViewBoxTransform_VB().inverted();
  const QPointF center = inverse.map(point);
  const double r = scaleOf(inverse) * size;
  out().println("center: " + traceText(center) + "size: " + traceText(r));
  visit(getCanvasGraphicsNode(), center, r, result);
  return result;
}

void KestoCanvas::visit(svg::GraphicsNode* node, const QPointF& point, double size,
                        QList<svg::GraphicsNode*>& result) {
  if (!node) return;
  if (const auto* group = dynamic_cast<svg::CompositeNode*>(node)) {
    if (outOfReach(*group, point, size)) return;
    // The topmost painted child first; groups never enter the result.
    const auto& children = group->children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      if (const auto inverse = (*child)->inverseTransform())
        visit(child->get(), inverse->map(point), size * scaleOf(*inverse), result);
      else
        visit(child->get(), point, size, result);
    }
  } else if (auto* text = dynamic_cast<svg::TextNode*>(node)) {
    visitText(text, point, result);
  } else if (node->contains(point) ||
             node->intersects(QRectF(point.x() - size / 2, point.y() - size / 2, size, size))) {
    result.append(node);
  }
}

// Text counts at the exact point only, once per run under it. The chunk is
// that of the first text node found, the topmost, whose text the caller
// speaks; a node lower down never replaces it.
void KestoCanvas::visitText(svg::TextNode* node, const QPointF& point, QList<svg::GraphicsNode*>& result) {
  const svg::TextRun* under = nullptr;
  for (const svg::TextRun& run : node->textRuns()) {
    const auto box = run.layout().bounds();
    if (!run.layout().hitTestChar(float(point.x()), float(point.y())) || !box || !box->contains(point)) continue;
    out().println("text: " + run.characters().text());
    result.append(node);
    under = &run;
  }
  if (!under || selectedTextChunk) return;
  selectedTextChunk = std::make_unique<ATextChunk>(&under->layout(), &under->characters());
  for (const svg::TextRun& run : node->textRuns()) selectedTextChunk->addItem(&run.layout(), &run.characters());
}

}  // namespace tavu
