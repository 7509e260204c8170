#include "svg/TextRun.h"

namespace tavu::svg {

std::optional<QRectF> objectBoundingBox(const std::vector<TextRun>& runs) {
  std::optional<QRectF> box, cells;
  for (const TextRun& run : runs) {
    const auto runCells = run.layout().bounds();
    if (!runCells) continue;
    cells = cells ? cells->united(*runCells) : *runCells;
    const QRectF share = *run.layout().objectBox();
    box = box ? box->united(share) : share;
  }
  // A text of spaces alone has no ink to measure across the line.
  return box && !box->isEmpty() ? box : cells;
}

}  // namespace tavu::svg
