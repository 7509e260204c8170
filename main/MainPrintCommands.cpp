// The print commands: the drawing's page with its barcode, the page set-up
// and the calibration patterns; each print runs on a worker of its own.
#include <QFileInfo>

#include "barcode/BarcodeData.h"
#include "barcode/BarcodeManager.h"
#include "canvas/KestoCanvas.h"
#include "canvas/TraceText.h"
#include "document/KestoDocument.h"
#include "main/AFrame.h"
#include "main/Main.h"
#include "main/OnPageSetup.h"
#include "main/PatternPrintListener.h"
#include "main/PrintWorkers.h"
#include "params/Preferences.h"
#include "print/APrint.h"
#include "print/QtPrintDialog.h"
#include "svg/RootGraphicsNode.h"
#include "util/L.h"
#include "util/StandardStreams.h"

namespace tavu {

namespace {

// Prints the drawing with a barcode that leads back to its view, and offers the page set-up and
// two pattern prints. print() collects view port, print port and document path, has the barcode
// manager make and save a record, and gives the result to a printer that runs on a worker. The
// helper objects are made at first use and kept. The print dialog is shared, so changing it drops
// the printer and the pattern commands.
QRectF printPortOfSettings() {
  return {Preferences::PrintPortX.getFloatValue(), Preferences::PrintPortY.getFloatValue(),
          Preferences::PrintPortWidth.getFloatValue(), Preferences::PrintPortHeight.getFloatValue()};
}

}  // namespace

// The printer was built with the former dialog and would go on using it, so it is dropped and made
// anew at the next print. A job already running keeps its own share of the printer.
void Main::setPrintDialog(std::shared_ptr<PrintDialog> dialog) {
  printDialog = std::move(dialog);
  printer.reset();
  calibrationPatternCommand.reset();
  setupPatternCommand.reset();
}

// The parent window is passed as a function, so the frame is looked up when the dialog asks for it
// and not when it is made.
std::shared_ptr<PrintDialog> Main::getPrintDialog() {
  if (!printDialog) printDialog = std::make_shared<QtPrintDialog>([] { return static_cast<QWidget*>(getMainFrame()); });
  return printDialog;
}

// The workers are made with the first job. The handler given to them turns a failure into one
// general message and leaves out the exception's text.
void Main::startPrint(std::function<void()> job) {
  if (!printWorkers)
    printWorkers = std::make_unique<PrintWorkers>([this](const std::exception&) {
      sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("Printing failed.")));
    });
  printWorkers->start(std::move(job));
}

// Also waits for the touch-pad set-up tool, which is started through startPrint too. Without an
// earlier job there is nothing to wait for.
void Main::waitForPrints() {
  if (printWorkers) printWorkers->waitForAll();
}

Main::OnPageSetup& Main::getPageSetup() {
  if (!pageSetupCommand) pageSetupCommand = std::make_unique<OnPageSetup>(*this);
  return *pageSetupCommand;
}

// The settings are passed by address in the order x, y, width, height. calibrationPrintRectangle()
// reads the same four, so the printed pattern and the calibration from it must keep sharing them.
Main::PatternPrintListener& Main::getCalibrationPatternPrint() {
  if (!calibrationPatternCommand)
    calibrationPatternCommand = std::make_unique<PatternPrintListener>(
        *this, QStringLiteral("Calibration Pattern"),
        std::array{&Preferences::CalibrationPrintX, &Preferences::CalibrationPrintY,
                   &Preferences::CalibrationPrintWidth, &Preferences::CalibrationPrintHeight},
        false);
  return *calibrationPatternCommand;
}

// Differs from the calibration pattern in its title, its own four settings and the last flag.
Main::PatternPrintListener& Main::getSetupPatternPrint() {
  if (!setupPatternCommand)
    setupPatternCommand = std::make_unique<PatternPrintListener>(
        *this, QStringLiteral("Touchpad Pattern Params"),
        std::array{&Preferences::TouchpadPrintX, &Preferences::TouchpadPrintY, &Preferences::TouchpadPrintWidth,
                   &Preferences::TouchpadPrintHeight},
        true);
  return *setupPatternCommand;
}

void Main::pageSetup() { getPageSetup().actionPerformed(); }

void Main::printCalibrationPattern() { getCalibrationPatternPrint().actionPerformed(); }

void Main::printSetupPattern() { getSetupPatternPrint().actionPerformed(); }

// The record is on disk before anything is printed: a sheet whose record
// is not would share its code with a later one.
void Main::print() {
  out().println(QStringLiteral("OnPrint()"));
  setSelectionMode();
  const QRectF vp = svgCanvas->getViewPort();
  out().println("vport: " + traceText(vp));
  const QRectF pp = printPortOfSettings();
  out().println("printPort: " + traceText(pp));
  // A document without a path is recorded with an empty one.
  const QString documentPath = svgDocument->getFilePath().value_or(QString());
  std::optional<BarcodeData> record;
  try {
    // A full library ends the command here, before anything is saved or sent to the printer.
    record = barcodeManager->makeBarcodeData(documentPath, vp, pp);
  } catch (const BarcodeManager::LibraryFull&) {
    sayAndDisplay(L::get(L::MESSAGE, BarcodeManager::LIBRARY_FULL));
    return;
  }
  out().println("bdata: " + record->toSaveString(barcodeManager->getFolderPath()));
  try {
    barcodeManager->save();
  } catch (const std::exception& failure) {
    printException(failure);
    sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("The barcode library cannot be saved. Nothing is printed.")));
    return;
  }
  // Kept for later prints; setData then gives it the values of each one.
  if (!printer) printer = std::make_shared<APrint>(getPrintDialog());
  printer->setData(svgCanvas->shareGraphicsNode(), vp, pp, record->getBarcode(), record->getCodeRange(),
                   record->getIndex(), QFileInfo(documentPath).fileName(), Preferences::PrintFrame.getBoolValue());
  // The job copies the shared pointer, so setPrintDialog() can let go of the printer while the job
  // still runs.
  startPrint([printer = printer] { printer->print(); });
}

}  // namespace tavu
