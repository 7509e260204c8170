#pragma once

#include <QRectF>
#include <memory>
#include <mutex>

#include "print/GridPrintable.h"

namespace tavu {

// The two patterns the user embosses to calibrate the touch pad against
// the paper: a rectangle outline with raised dots at some corners, whose
// number tells by touch which corner to press in which order. The
// calibration pattern marks the top-left corner with 1 dot and the
// bottom-right with 2; the touch-pad set-up pattern marks the bottom-left
// with 1, the top-right with 2 and the top-left with 3.
class PrintCalibration : public GridPrintable {
 public:
  explicit PrintCalibration(std::shared_ptr<PrintDialog> dialog);

  // The pattern's rectangle in inches from the page's top-left corner;
  // initialSetUp chooses the touch-pad set-up pattern.
  void setData(const QRectF& rectangle, bool initialSetUp);

  // The pattern on page 0; NO_SUCH_PAGE for any later page.
  int print(QPainter& graphics, const QPageLayout& pageFormat, int pageIndex) override;
  // The print job, on the calling (worker) thread. Throws
  // PrinterJob::PrintError and what the print dialog throws.
  void print();

  // A rectangle outline one dot wide at the grid point nearest (x, y), of
  // the given lengths; the right line is a dot longer to cover the corner.
  static void printPixelRect(QPainter& graphics, double x, double y, double width, double height);

 private:
  struct Pattern {
    QRectF printPort;
    bool printTouchpadPattern = false;
  };

  mutable std::mutex dataMutex_;
  Pattern data_;
};

}  // namespace tavu
