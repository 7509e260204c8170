#include "svg/TextPainter.h"

#include "svg/TextNode.h"

namespace tavu::svg {

TextPainter::~TextPainter() = default;

QPainterPath TextPainter::outline(const TextNode& node) const {
  QPainterPath result;
  for (const TextRun& run : node.textRuns()) result.addPath(run.layout().outline());
  return result;
}

}  // namespace tavu::svg
