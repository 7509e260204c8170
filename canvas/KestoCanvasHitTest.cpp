// Hit testing: the nodes under a point.
#include "canvas/KestoCanvas.h"

#include "canvas/TraceText.h"
#include "svg/CanvasGraphicsNode.h"
#include "svg/HitTest.h"
#include "svg/TextNode.h"
#include "util/StandardStreams.h"

#include <cmath>

namespace tavu {

QList<svg::GraphicsNode*> KestoCanvas::getNodesAt(const QPointF& point, double size) {
  selectedTextChunk.reset();
  QList<svg::GraphicsNode*> result;
  const QTransform inverse = getViewBoxTransform_VB().inverted();
  const QPointF center = inverse.map(point);
  const double r = std::sqrt(std::abs(inverse.determinant())) * size;
  out().println("center: " + traceText(center) + "size: " + traceText(r));
  svg::CanvasGraphicsNode* root = getCanvasGraphicsNode();
  if (!root) return result;
  const svg::TextNode* chunkNode = nullptr;
  const svg::TextRun* chunkRun = nullptr;
  for (const svg::PointerHit& hit : svg::hitsUnderPointer(*root, center, r)) {
    result.append(hit.node);
    if (!hit.run) continue;
    out().println("text: " + hit.run->characters().text());
    // The chunk is that of the topmost text node, whose text the caller
    // speaks, and of its topmost run under the point.
    const auto* text = static_cast<const svg::TextNode*>(hit.node);
    if (!chunkNode) chunkNode = text;
    if (text == chunkNode) chunkRun = hit.run;
  }
  if (chunkRun) setTextChunk(*chunkNode, *chunkRun);
  return result;
}

void KestoCanvas::setTextChunk(const svg::TextNode& node, const svg::TextRun& under) {
  selectedTextChunk = std::make_unique<ATextChunk>(&under.layout(), &under.characters());
  for (const svg::TextRun& run : node.textRuns()) selectedTextChunk->addItem(&run.layout(), &run.characters());
}

}  // namespace tavu
