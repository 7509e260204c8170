// The touch-pad commands: calibration from the printed pattern or from the
// printed drawing, and the initial set-up with the touch pad maker's tool.
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include "barcode/BarcodeData.h"
#include "barcode/BarcodeManager.h"
#include "canvas/KestoCanvas.h"
#include "canvas/KestoUtils.h"
#include "canvas/TraceText.h"
#include "dialogs/Dlg_Message.h"
#include "dialogs/Dlg_ReadBarcode.h"
#include "dialogs/Dlg_TouchPadSetup.h"
#include "main/AFrame.h"
#include "main/Main.h"
#include "params/Preferences.h"
#include "util/Exec.h"
#include "util/L.h"
#include "util/StandardStreams.h"

namespace tavu {

namespace {

// Fits the touch pad to the sheet lying on it and opens drawings from their printed barcodes. Two
// touched corners give a rectangle on the screen, which is matched with the printed pattern or
// with the print port of the current drawing. Either way the canvas gets a new transform and the
// settings get the pattern's place on the screen. A barcode goes the other way: its strip is
// mapped from the sheet to the screen, read there and looked up in the library.
QRectF calibrationPrintRectangle() {
  return {Preferences::CalibrationPrintX.getFloatValue(), Preferences::CalibrationPrintY.getFloatValue(),
          Preferences::CalibrationPrintWidth.getFloatValue(), Preferences::CalibrationPrintHeight.getFloatValue()};
}

// The corners may come in any order: (300, 50) and (100, 200) give x 100, y 50, width 200 and
// height 150.
QRectF touchedRectangle(const std::array<QPoint, 2>& corners) {
  const QPoint a = corners[0], b = corners[1];
  return QRectF(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
}

// The fixed size stands in when there is no primary screen, so that storeCalibration always has a
// size to divide by.
QSizeF screenPixels() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? QSizeF(screen->geometry().size()) : QSizeF(1024, 768);
}

// The pattern's rectangle on the screen as fractions of the screen.
void storeCalibration(const QRectF& onScreen, const QSizeF& screen) {
  // On a screen 1920 pixels wide, an x of 480 is stored as 0.25.
  Preferences::CalibrationScreenX.setValue(onScreen.x() / screen.width());
  Preferences::CalibrationScreenY.setValue(onScreen.y() / screen.height());
  Preferences::CalibrationScreenWidth.setValue(onScreen.width() / screen.width());
  Preferences::CalibrationScreenHeight.setValue(onScreen.height() / screen.height());
}

QString traceCorners(const std::array<QPoint, 2>& corners) {
  return "corners: " + traceText(QPointF(corners[0])) + ", " + traceText(QPointF(corners[1]));
}

}  // namespace

// In screen coordinates, not those of the window.
QRect Main::canvasOnScreen() const { return QRect(svgCanvas->mapToGlobal(QPoint(0, 0)), svgCanvas->size()); }

// Width and height must both reach the tolerance, since a flat rectangle would give a useless
// scale. On false the user has been told, and the callers return before they touch the settings or
// the canvas.
bool Main::areCornersApart(const std::array<QPoint, 2>& corners) {
  const QRectF touched = touchedRectangle(corners);
  if (touched.width() >= RECTANGLE_TOLERANCE && touched.height() >= RECTANGLE_TOLERANCE) return true;
  sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("The corners are too close together. The calibration is kept.")));
  return false;
}

void Main::calibrateFromPattern(const std::array<QPoint, 2>& corners) {
  out().println(traceCorners(corners));
  if (!areCornersApart(corners)) return;
  const QSizeF screen = screenPixels();
  storeCalibration(touchedRectangle(corners), screen);
  const QRectF printRect = calibrationPrintRectangle();
  // Read back from the settings just stored and multiplied by the screen size, so the canvas works
  // with the stored calibration and not with the raw touches.
  const QRectF screenRect(screen.width() * Preferences::CalibrationScreenX.getFloatValue(),
                          screen.height() * Preferences::CalibrationScreenY.getFloatValue(),
                          screen.width() * Preferences::CalibrationScreenWidth.getFloatValue(),
                          screen.height() * Preferences::CalibrationScreenHeight.getFloatValue());
  out().println("printPort: " + traceText(printRect));
  out().println("screenPort: " + traceText(screenRect));
  svgCanvas->setCalibrationTransform(printRect, screenRect);
  // Comes after the new calibration is set, so that the canvas starts from it.
  svgCanvas->initTransform();
}

// The stored settings then describe the same calibration: where the
// pattern's rectangle lies on the screen under it.
void Main::calibrateFromImage(const std::array<QPoint, 2>& corners) {
  out().println(traceCorners(corners));
  if (!areCornersApart(corners)) return;
  // Here the touched corners are those of the drawing's own print port, not of the pattern.
  const QRectF printPort(Preferences::PrintPortX.getFloatValue(), Preferences::PrintPortY.getFloatValue(),
                         Preferences::PrintPortWidth.getFloatValue(), Preferences::PrintPortHeight.getFloatValue());
  const QRectF touched = touchedRectangle(corners);
  svgCanvas->setCalibrationTransform(printPort, touched);
  svgCanvas->initTransform();
  // The touches do not show where the pattern would lie, so it is computed. If a print port of 600
  // by 800 at the origin is touched as 300 by 400 at (100, 50), a plain fit halves lengths, and a
  // pattern at (100, 200) sized 400 by 400 lands at (150, 150) sized 200 by 200.
  const QTransform sheetToScreen = KestoUtils::getViewTransform(printPort, touched, false);
  storeCalibration(KestoUtils::getTransformedRect(calibrationPrintRectangle(), sheetToScreen), screenPixels());
}

void Main::calibrateTouchPad() {
  // Without corners from the dialog nothing changes.
  if (const auto corners = Dlg_TouchPadSetup::setup(canvasOnScreen())) calibrateFromPattern(*corners);
}

void Main::calibrateFromCurrentImage() {
  if (const auto corners = Dlg_TouchPadSetup::setup(canvasOnScreen())) calibrateFromImage(*corners);
}

QString Main::getTAVUTouchpadSetupPath() const { return programHome + QStringLiteral("/microtouch/MtCalibHid"); }

// The tool waits for the user's touches: it runs on a worker, and its
// output goes to the debug output.
void Main::performInitialTouchpadSetup() {
  sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("Performing initial TAVU touch pad setup.\nPlease hold your finger "
                                                  "in the corners of the initial setup pattern\nin the following "
                                                  "order: bottom left, top right, top left.")));
  const QString tool = getTAVUTouchpadSetupPath();
  // Tested before the worker starts, so a missing tool is reported by its path.
  if (!QFileInfo(tool).isExecutable()) {
    sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("unable to load:")) + tool);
    return;
  }
  // The path is copied into the job, which outlives this method. The print workers are used, so
  // waitForPrints() covers the tool as well.
  startPrint([this, tool] {
    if (!Exec::exec(tool, {}, true, false))
      sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("The touch pad set-up failed.")));
  });
}

// The strip of the settings on the screen: the sheet maps onto the canvas,
// which lies somewhere on the screen.
void Main::openFromBarcode() {
  // A found record may replace the tree, so no other pointer mode may stay active.
  setSelectionMode();
  canDiscardChanges();
  const QRectF strip(Preferences::BarcodeX.getFloatValue(), Preferences::BarcodeY.getFloatValue(),
                     Preferences::BarcodeWidth.getFloatValue(), Preferences::BarcodeHeight.getFloatValue());
  // The screen transform gives canvas coordinates; the shift adds the canvas's place on the
  // screen. A strip at (20, 30) on a canvas at (100, 80) is looked for at (120, 110).
  const QRectF onScreen = KestoUtils::getTransformedRect(strip, svgCanvas->getScreenTransform())
                              .translated(svgCanvas->mapToGlobal(QPoint(0, 0)));
  if (const auto code = Dlg_ReadBarcode::getBarcode(onScreen, BarcodeManager::codeRange, BarcodeManager::codeSize))
    openBarcode(*code);
}

// A known code goes to the record form of loadFile, which restores the view and print ports it was
// printed with. For an unknown one only a message appears and the current drawing stays.
void Main::openBarcode(const std::vector<int>& code) {
  QString trace = QStringLiteral(" barcode: ");
  for (const int slot : code) trace += " " + QString::number(slot);
  out().println(trace);
  if (const std::optional<BarcodeData> record = barcodeManager->getData(code))
    loadFile(*record);
  else
    Dlg_Message::show(frame, L::get(L::MESSAGE, QStringLiteral("no data found for this barcode.")));
}

}  // namespace tavu
