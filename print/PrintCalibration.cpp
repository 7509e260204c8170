#include "print/PrintCalibration.h"

#include <QPainter>

#include "params/Preferences.h"
#include "util/L.h"
#include "util/StandardStreams.h"

namespace tavu {

namespace {

struct Corner {
  double x, y;
  int dots;  // in a row along the page's width, 7.2 points apart
};

QString patternLabel(bool touchpadPattern) {
  return L::get(L::LABEL, touchpadPattern ? QStringLiteral("touchpad initial setup") : QStringLiteral("tavu calibration"));
}

}  // namespace

PrintCalibration::PrintCalibration(std::shared_ptr<PrintDialog> dialog) : GridPrintable(std::move(dialog)) {}

void PrintCalibration::setData(const QRectF& rectangle, bool initialSetUp) {
  std::lock_guard lock(dataMutex_);
  data_ = Pattern{rectangle, initialSetUp};
}

void PrintCalibration::print() { runPrintJob(); }

void PrintCalibration::printPixelRect(QPainter& graphics, double x, double y, double width, double height) {
  constexpr double dot = LORIK_PIXEL_SIZE;
  const double X = roundForPrint(x), Y = roundForPrint(y);
  fill(graphics, X, Y, width, dot);
  fill(graphics, X, roundForPrint(y + height), width, dot);
  fill(graphics, X, Y, dot, height);
  fill(graphics, roundForPrint(x + width), Y, dot, height + dot);
}

int PrintCalibration::print(QPainter& graphics, const QPageLayout& pageFormat, int pageIndex) {
  out().println("APrint.print(" + QString::number(pageIndex) + ")");
  if (pageIndex > 0) return NO_SUCH_PAGE;
  const Pattern pattern = [this] {
    std::lock_guard lock(dataMutex_);
    return data_;
  }();
  setPrintHints(graphics);
  const QRectF& port = pattern.printPort;
  const double L = port.x() * PIXPERINCH, T = port.y() * PIXPERINCH;
  const double R = L + port.width() * PIXPERINCH, B = T + port.height() * PIXPERINCH;
  out().println(QStringLiteral(" printing frame"));
  graphics.setBrush(GRAY);
  printPixelRect(graphics, L, T, port.width() * PIXPERINCH, port.height() * PIXPERINCH);

  const std::vector<Corner> corners = pattern.printTouchpadPattern
                                          ? std::vector<Corner>{{L, B, 1}, {R, T, 2}, {L, T, 3}}
                                          : std::vector<Corner>{{L, T, 1}, {R, B, 2}};
  constexpr double dot = LORIK_PIXEL_SIZE;
  for (const Corner& corner : corners) {
    // The outline is cleared round a marked corner, so its dots stand alone.
    fill(graphics, roundForPrint(corner.x - 18), roundForPrint(corner.y - 18), 36, 36, WHITE);
    for (int i = 0; i < corner.dots; ++i) {
      const double offset = (i - (corner.dots - 1) / 2.0) * 2 * dot;
      fill(graphics, roundForPrint(corner.x + offset), roundForPrint(corner.y), dot, dot, BLACK);
    }
  }

  graphics.setBrush(BLACK);
  const double pageHeight = pageFormat.fullRect(QPageLayout::Point).height();
  renderQZText(graphics, Preferences::getCurrentQZFont().get(), 36, pageHeight - 108,
               patternLabel(pattern.printTouchpadPattern));
  return PAGE_EXISTS;
}

}  // namespace tavu
