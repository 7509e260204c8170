#include "print/GridPrintable.h"

#include <QPainter>
#include <cmath>

#include "braille/QZFont.h"
#include "params/DecimalText.h"
#include "params/Preferences.h"
#include "print/PrinterJob.h"
#include "util/StandardStreams.h"

namespace tavu {

GridPrintable::GridPrintable(std::shared_ptr<PrintDialog> dialog) : dialog_(std::move(dialog)) {}

GridPrintable::~GridPrintable() = default;

double GridPrintable::roundForPrint(double v) { return std::floor(v / LORIK_PIXEL_SIZE + 0.5) * LORIK_PIXEL_SIZE; }

void GridPrintable::renderQZText(QPainter& graphics, const QZFont* font, double x, double y, const QString& text) {
  if (!font) return;
  constexpr double dot = LORIK_PIXEL_SIZE;
  for (const QChar character : text) {
    const QZGlyph& glyph = font->getGlyph(character.unicode());
    for (int32_t r = 0; r < glyph.getHeight(); ++r)
      for (int32_t k = 0; k < glyph.getWidth(); ++k)
        if (glyph.getPixel(k, r) != 0) fill(graphics, roundForPrint(x + r * dot), roundForPrint(y - k * dot - dot), dot, dot);
    y -= glyph.getWidth() * dot;
  }
}

void GridPrintable::setPrintHints(QPainter& graphics) {
  graphics.setRenderHint(QPainter::Antialiasing);
  graphics.setRenderHint(QPainter::SmoothPixmapTransform);
}

double GridPrintable::points(const ParameterFloat& inches) {
  return decimal_text::toDouble(inches.getStoredValue()).value_or(inches.getFloatValue()) * PIXPERINCH;
}

void GridPrintable::fill(QPainter& graphics, double x, double y, double width, double height, const QColor& colour) {
  graphics.fillRect(QRectF(x, y, width, height), colour);
}

void GridPrintable::fill(QPainter& graphics, double x, double y, double width, double height) {
  graphics.fillRect(QRectF(x, y, width, height), graphics.brush());
}

void GridPrintable::traceJob(JobStage stage, const QString& job, const QString& format) const {
  if (stage == JobStage::Printing) out().println("printing " + format + " on " + job);
}

QPageLayout GridPrintable::pageFormatOfSettings(const QPageLayout& format) const {
  QPageLayout result = format;
  result.setOrientation(Preferences::PrintLandscape.getBoolValue() ? QPageLayout::Landscape : QPageLayout::Portrait);
  const QSizeF paper(points(Preferences::PrintPageWidth), points(Preferences::PrintPageHeight));
  result.setMinimumMargins(QMarginsF());
  result.setMargins(QMarginsF());
  result.setPageSize(QPageSize(paper, QPageSize::Point, QString(), QPageSize::ExactMatch));
  return result;
}

void GridPrintable::runPrintJob() {
  std::lock_guard lock(jobMutex_);
  out().println(QStringLiteral("APrint.print()"));
  if (!printerJob) printerJob = std::make_unique<PrinterJob>(dialog_);
  if (displayDialog && !printerJob->printDialog()) return;
  if (!pageFormat) pageFormat = printerJob->defaultPage();
  *pageFormat = pageFormatOfSettings(*pageFormat);
  const QString job = printerJob->toString();
  traceJob(JobStage::SetUp, job, pageFormatText(*pageFormat));
  const QSizeF paper = pageFormat->pageSize().size(QPageSize::Point);
  out().println("width: " + decimal_text::floatText(float(paper.width()), false) +
                " height: " + decimal_text::floatText(float(paper.height()), false));
  *pageFormat = printerJob->validatePage(*pageFormat);
  const QString format = pageFormatText(*pageFormat);
  traceJob(JobStage::Validated, job, format);
  traceJob(JobStage::Printing, job, format);
  printerJob->setPrintable(*this, *pageFormat);
  traceJob(JobStage::Started, job, format);
  printerJob->print();
  traceJob(JobStage::Ended, job, format);
}

}  // namespace tavu
