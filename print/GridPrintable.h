#pragma once

#include <QColor>
#include <QPageLayout>
#include <QString>
#include <memory>
#include <mutex>
#include <optional>

#include "print/Printable.h"

namespace tavu {

class ParameterFloat;
class PrintDialog;
class PrinterJob;
class QZFont;

// A printable for the braille embosser, whose marks lie on its grid of
// 3.6 points (20 dots to the inch), with the print job that prints it on
// the paper and orientation of the settings.
class GridPrintable : public Printable {
 public:
  static constexpr int PIXPERINCH = 72;
  static constexpr int LORIKPIXPERINCH = 20;
  static constexpr double LORIK_PIXEL_SIZE = 3.6;
  // The print dialog is shown before every print.
  static constexpr bool displayDialog = true;

  ~GridPrintable() override;

  // floor(v / 3.6 + 0.5) * 3.6: the nearest grid line, half-way going up.
  static double roundForPrint(double v);
  // Draws a text as braille dots with the painter's brush, running upward
  // from the baseline (x, y), a quarter turn counter-clockwise: glyph row r
  // lies r dots right of x, glyph column k k + 1 dots above the baseline.
  // Nothing without a font.
  static void renderQZText(QPainter& graphics, const QZFont* font, double x, double y, const QString& text);

 protected:
  explicit GridPrintable(std::shared_ptr<PrintDialog> dialog);

  // Where a print job stands, for its trace lines.
  enum class JobStage { SetUp, Validated, Printing, Started, Ended };

  // The whole print job: the print dialog first (cancelled, nothing is
  // printed), then the paper and orientation of the settings, then the
  // pages. One job at a time. Throws what the printer job throws.
  void runPrintJob();
  // Writes the trace line of a stage, if any; only Printing by default.
  virtual void traceJob(JobStage stage, const QString& job, const QString& format) const;

  // An embosser raises dots where black or gray is painted, none where white is.
  static inline const QColor BLACK{0, 0, 0};
  static inline const QColor GRAY{128, 128, 128};
  static inline const QColor WHITE{255, 255, 255};

  // Antialiasing and bilinear images, left set.
  static void setPrintHints(QPainter& graphics);
  // A length setting in inches as points, from the decimal the setting
  // stands for: single-precision noise would move marks that lie half-way
  // between two grid lines.
  static double points(const ParameterFloat& inches);
  static void fill(QPainter& graphics, double x, double y, double width, double height, const QColor& colour);
  // Fills with the painter's brush.
  static void fill(QPainter& graphics, double x, double y, double width, double height);

 private:
  QPageLayout pageFormatOfSettings(const QPageLayout& format) const;

  std::shared_ptr<PrintDialog> dialog_;
  std::mutex jobMutex_;
  std::unique_ptr<PrinterJob> printerJob;
  std::optional<QPageLayout> pageFormat;
};

}  // namespace tavu
