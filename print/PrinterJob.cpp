#include "print/PrinterJob.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>

#include "print/PrintDialog.h"
#include "print/Printable.h"

namespace tavu {

PrinterJob::PrinterJob(std::shared_ptr<PrintDialog> dialog)
    : dialog_(std::move(dialog)), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  printer_->setFullPage(true);
}

PrinterJob::~PrinterJob() = default;

bool PrinterJob::printDialog() { return dialog_->show(*printer_); }

QPageLayout PrinterJob::defaultPage() const { return printer_->pageLayout(); }

QPageLayout PrinterJob::validatePage(const QPageLayout& format) {
  printer_->setFullPage(true);
  const QSizeF paper = format.pageSize().size(QPageSize::Point);
  if (!format.isValid() || !(paper.width() > 0 && paper.height() > 0) || !printer_->setPageLayout(format))
    throw PrintError(("the printer does not take the page " + pageFormatText(format)).toStdString());
  return printer_->pageLayout();
}

void PrinterJob::setPrintable(Printable& printable, const QPageLayout& format) {
  printable_ = &printable;
  format_ = format;
}

// A page cannot be taken back once the printer has begun it, so each page
// is first painted where nothing is kept, to learn whether it exists.
bool PrinterJob::pageExists(int pageIndex) {
  QImage nowhere(1, 1, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&nowhere);
  return printable_->print(painter, format_, pageIndex) == Printable::PAGE_EXISTS;
}

// Each page starts afresh in points from the page's top-left corner.
void PrinterJob::paintPage(QPainter& painter, int pageIndex) {
  painter.setTransform(QTransform::fromScale(printer_->logicalDpiX() / 72.0, printer_->logicalDpiY() / 72.0));
  painter.setClipping(false);
  printable_->print(painter, format_, pageIndex);
}

void PrinterJob::print() {
  if (!printable_) return;
  QPainter painter;
  for (int page = 0; pageExists(page); ++page) {
    const bool started = page == 0 ? painter.begin(printer_.get()) : printer_->newPage();
    if (!started) throw PrintError(("cannot start page " + QString::number(page) + " on " + toString()).toStdString());
    paintPage(painter, page);
  }
  if (painter.isActive() && !painter.end()) throw PrintError(("cannot finish printing on " + toString()).toStdString());
  if (printer_->printerState() == QPrinter::Error)
    throw PrintError(("printing failed on " + toString()).toStdString());
}

QString PrinterJob::toString() const {
  const QString file = printer_->outputFileName();
  return "PrinterJob[" + (file.isEmpty() ? "printer " + printer_->printerName() : "file " + file) + "]";
}

QString pageFormatText(const QPageLayout& format) {
  const QSizeF paper = format.pageSize().size(QPageSize::Point);
  return "[" + QString::number(paper.width()) + " x " + QString::number(paper.height()) + " pt, " +
         (format.orientation() == QPageLayout::Landscape ? "landscape" : "portrait") + "]";
}

}  // namespace tavu
