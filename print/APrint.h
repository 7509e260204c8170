#pragma once

#include <QRectF>
#include <QString>
#include <memory>
#include <mutex>
#include <vector>

#include "print/GridPrintable.h"

namespace tavu {

namespace svg {
class GraphicsNode;
}

// Prints the part of a drawing that the canvas shows (the view port, in
// document units) onto the print port of the page (in inches), and on the
// first page the marks the touch pad relies on: the barcode strip of the
// printed view, two L-shaped frame marks at opposite corners of the print
// port and the braille label, every mark on the embosser's grid.
class APrint : public GridPrintable {
 public:
  // The print job shows its dialog through dialog.
  explicit APrint(std::shared_ptr<PrintDialog> dialog);

  // The page to print next: the drawing's root node (kept alive while it
  // prints), what of it to print where, the code of the view over its code
  // range, and the label, printed as the index, three blanks and the label.
  // Safe while an earlier print runs: a page takes the data of its start.
  void setData(std::shared_ptr<const svg::GraphicsNode> root, const QRectF& viewPort, const QRectF& printPort,
               const std::vector<int>& code, int codeRange, int index, const QString& label, bool printFrame);

  // Page 0, and page 1 in two-in-one mode; NO_SUCH_PAGE otherwise or
  // without a drawing.
  int print(QPainter& graphics, const QPageLayout& pageFormat, int pageIndex) override;
  // The print job, on the calling (worker) thread. Throws
  // PrinterJob::PrintError and what the print dialog throws.
  void print();

 protected:
  void traceJob(JobStage stage, const QString& job, const QString& format) const override;

 private:
  struct PageData {
    std::shared_ptr<const svg::GraphicsNode> root;
    QRectF viewPort;
    QRectF printPort;
    std::vector<int> barcode;
    int barcodeRange = 0;
    QString title;
    bool printFrame = true;
  };

  PageData page() const;
  void paintDrawing(QPainter& graphics, const PageData& page, int pageIndex) const;
  void paintMarks(QPainter& graphics, const PageData& page) const;

  mutable std::mutex dataMutex_;
  PageData data_;
};

}  // namespace tavu
