#pragma once

#include <QPageLayout>
#include <QString>
#include <memory>
#include <stdexcept>

class QPainter;
class QPrinter;

namespace tavu {

class PrintDialog;
class Printable;

// A print job on a QPrinter in full-page mode, so that the painter's points
// are the page's own: the print dialog, the page format, and the pages of
// a printable, painted on the calling thread.
class PrinterJob {
 public:
  // The printer could not start, take the page or finish the job.
  class PrintError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  explicit PrinterJob(std::shared_ptr<PrintDialog> dialog);
  ~PrinterJob();

  // False when the user cancelled the dialog.
  bool printDialog();
  // The printer's page format as it stands.
  QPageLayout defaultPage() const;
  // The format as the printer takes it. Throws PrintError for a paper it
  // cannot take.
  QPageLayout validatePage(const QPageLayout& format);
  // What print() prints next, and on which format; the printable must
  // outlive the job's printing.
  void setPrintable(Printable& printable, const QPageLayout& format);
  // Prints pages 0, 1, ... until the printable has no such page; nothing
  // at all when page 0 does not exist. Throws PrintError.
  void print();

  QString toString() const;

 private:
  bool pageExists(int pageIndex);
  void paintPage(QPainter& painter, int pageIndex);

  std::shared_ptr<PrintDialog> dialog_;
  std::unique_ptr<QPrinter> printer_;
  Printable* printable_ = nullptr;
  QPageLayout format_;
};

// "[612 x 792 pt, landscape]": the paper and orientation of a page format.
QString pageFormatText(const QPageLayout& format);

}  // namespace tavu
