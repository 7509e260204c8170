// The printed-sheet loop as a user runs it under Xvfb with the real speech
// server: a drawing printed on a CUPS queue and opened again in a later run
// by touches on its barcode, the touch-pad calibration from the printed
// pattern, and the page set-up, each checked in the settings written at
// the exit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cmath>

#include "tests/main/ViewerProgramFixture.h"
#include "tests/main/X11Display.h"

namespace tavu::test {
namespace {

class PrintedSheetProgram : public ViewerProgram {
 protected:
  // The setting as the program wrote it, or none.
  std::optional<double> setting(const QString& name) const {
    const QRegularExpression line("^" + QRegularExpression::escape(name) + " = (\\S+)\r?$",
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromUtf8(readAll(settingsFile)));
    bool isNumber = false;
    const double value = match.captured(1).toDouble(&isNumber);
    if (!match.hasMatch() || !isNumber) return std::nullopt;
    return value;
  }
  QRectF settingsRect(const QString& x, const QString& y, const QString& width, const QString& height) const {
    return {setting(x).value_or(NAN), setting(y).value_or(NAN), setting(width).value_or(NAN),
            setting(height).value_or(NAN)};
  }
  // The written setting replaced, as if the user had changed it in a run
  // between.
  void changeSetting(const QString& name, const QString& value) {
    const QRegularExpression line("^" + QRegularExpression::escape(name) + " = [^\r\n]*",
                                  QRegularExpression::MultilineOption);
    QString settings = QString::fromUtf8(readAll(settingsFile));
    ASSERT_TRUE(settings.contains(line)) << name.toStdString();
    settings.replace(line, name + " = " + value);
    writeFile(settingsFile, settings.toUtf8());
  }
  // Once the program's dialogs are closed, the frame again has the keys.
  void focusOnceOnlyTheFrameShows(xcb_window_t frame) {
    launcher::MainFrameFinder finder;
    ASSERT_TRUE(waitUntil([&] { return finder.viewableWindowsOf(*mainProgram) == std::vector{frame}; }));
    focus(frame);
  }
  // A touch on the point, then Space, heard with the prompt that follows.
  testing::AssertionResult touchAndConfirmGive(const QPoint& at, const QString& next) const {
    if (testing::AssertionResult touched = clickGives(at, {"Press SPACE to confirm"}); !touched) return touched;
    return keysGive({"space"}, {next});
  }
};

// Where a point of the sheet, in inches, lies on the screen: the stored
// calibration maps the printed pattern's rectangle onto its touched place,
// in fractions of the screen. On the fixed screen port the canvas's own
// position cancels out: the program adds it to the strip on the canvas,
// which lies that much inside the sheet's place.
class SheetOnScreen {
 public:
  SheetOnScreen(const QRectF& pattern, const QRectF& relativeOnScreen, const QSize& screen)
      : pattern(pattern),
        onScreen(relativeOnScreen.x() * screen.width(), relativeOnScreen.y() * screen.height(),
                 relativeOnScreen.width() * screen.width(), relativeOnScreen.height() * screen.height()) {}
  QPoint operator()(const QPointF& inches) const {
    return QPointF(onScreen.x() + (inches.x() - pattern.x()) * onScreen.width() / pattern.width(),
                   onScreen.y() + (inches.y() - pattern.y()) * onScreen.height() / pattern.height())
        .toPoint();
  }

 private:
  QRectF pattern, onScreen;
};

constexpr QRgb SCHOOL = qRgb(0xff, 0xd2, 0x7f);
constexpr int SLOTS = 20;

// The map printed in a first run; in a second run on the form, Ctrl+B and
// touches on the printed dots of index 1 (slots 0, 1, 2) open the map at
// the printed view, though the print area was changed meanwhile. Touches
// on a code that no sheet has find nothing.
TEST_F(PrintedSheetProgram, TouchesOnThePrintedBarcodeOpenTheDrawingAtItsPrintedViewInALaterRun) {
  if (!PdfQueue::usable()) GTEST_SKIP() << "needs root and CUPS with cups-pdf (tools/install-deps)";
  PdfQueue queue;
  ASSERT_TRUE(queue.add());
  X11Display display;
  ASSERT_TRUE(display.connected());
  const xcb_window_t printing =
      startPrintingTo(queue.name, sourceFolder() + "/data/samples/map.svg", "Document loaded. Title: Town map");
  ASSERT_NE(printing, 0u);
  const QRect printedSchool = areaOfColour(display.screenshot(), SCHOOL);
  ASSERT_GT(printedSchool.width(), 100);
  ASSERT_EQ(QProcess::execute("xdotool", {"key", "ctrl+p"}), 0);
  ASSERT_TRUE(waitUntil([&] { return QProcess::execute("xdotool", {"search", "--name", "^Print$"}) == 0; }));
  ASSERT_EQ(QProcess::execute("xdotool", {"key", "--delay", "200", "Return"}), 0);
  ASSERT_TRUE(queue.printedFile());
  exitByKeys(printing);
  const QString library = QString::fromUtf8(readAll(QDir::homePath() + "/TAVU/default.tavu"));
  ASSERT_EQ(library.count("<BarcodeData"), 1) << library.toStdString();
  ASSERT_TRUE(library.contains("index=\"1\"")) << library.toStdString();
  // Another print area: the map would show elsewhere, but for the record.
  changeSetting("PrintPortX", "2");
  changeSetting("PrintPortWidth", "6");

  const SheetOnScreen sheet(
      settingsRect("CalibrationPrintX", "CalibrationPrintY", "CalibrationPrintWidth", "CalibrationPrintHeight"),
      settingsRect("CalibrationScreenXRelative", "CalibrationScreenYRelative", "CalibrationScreenWidthRelative",
                   "CalibrationScreenHeightRelative"),
      display.screenshot().size());
  const QRectF strip = settingsRect("BarcodeX", "BarcodeY", "BarcodeWidth", "BarcodeHeight");
  ASSERT_TRUE(strip.isValid());
  // A dot stands in the middle of its slot.
  const auto dot = [&](int slot) {
    return sheet({strip.x() + strip.width() * (slot + 0.5) / SLOTS, strip.center().y()});
  };

  const xcb_window_t reading =
      startFocused(sourceFolder() + "/data/samples/form.svg", "Document loaded. Title: Library card");
  ASSERT_NE(reading, 0u);
  EXPECT_TRUE(keysGive({"ctrl+b"}, {"Touch first barcode point."}));
  EXPECT_TRUE(touchAndConfirmGive(dot(1), "Touch second barcode point."));
  EXPECT_TRUE(touchAndConfirmGive(dot(0), "Touch third barcode point."));
  EXPECT_TRUE(touchAndConfirmGive(dot(2), "Barcode reading finished."));
  EXPECT_TRUE(heardAfter(0, {"Barcode reading finished.", "Document loaded. Title: Town map"}));
  focusOnceOnlyTheFrameShows(reading);
  EXPECT_TRUE(waitUntil([&] { return areaOfColour(display.screenshot(), SCHOOL) == printedSchool; }))
      << "the school shows at " << areaOfColour(display.screenshot(), SCHOOL).x() << ", not at " << printedSchool.x();

  EXPECT_TRUE(keysGive({"ctrl+b"}, {"Touch first barcode point."}));
  EXPECT_TRUE(touchAndConfirmGive(dot(3), "Touch second barcode point."));
  EXPECT_TRUE(touchAndConfirmGive(dot(5), "Touch third barcode point."));
  EXPECT_TRUE(touchAndConfirmGive(dot(4), "no data found for this barcode."));
  EXPECT_TRUE(keysGive({"Return"}, {}));
  focusOnceOnlyTheFrameShows(reading);
  exitByKeys(reading);
  EXPECT_EQ(QString::fromUtf8(readAll(QDir::homePath() + "/TAVU/default.tavu")), library);
}

// Two touches on the pattern's corners with Space after each calibrate;
// a later calibration cancelled by Escape leaves it, on the screen and in
// the settings written at the exit.
TEST_F(PrintedSheetProgram, TwoConfirmedTouchesCalibrateTheTouchPadAndEscapeLeavesTheCalibration) {
  X11Display display;
  ASSERT_TRUE(display.connected());
  const xcb_window_t frame = startFocused(sourceFolder() + "/data/samples/map.svg", "Document loaded. Title: Town map");
  ASSERT_NE(frame, 0u);
  // Inside the school, so inside the canvas that the dialog covers.
  const QRect school = areaOfColour(display.screenshot(), SCHOOL);
  ASSERT_GT(school.width(), 100);
  const QPoint topLeft = school.topLeft() + QPoint(10, 20), bottomRight = school.bottomRight() - QPoint(30, 10);
  EXPECT_TRUE(keysGive({"alt+t", "c"}, {"Calibration of Touch Pad. Touch top left corner of the image."}));
  EXPECT_TRUE(touchAndConfirmGive(topLeft, "Touch bottom right corner of the image"));
  EXPECT_TRUE(touchAndConfirmGive(bottomRight, "Calibration finished"));
  focusOnceOnlyTheFrameShows(frame);
  QRect calibrated;
  EXPECT_TRUE(waitUntil([&] {
    calibrated = areaOfColour(display.screenshot(), SCHOOL);
    return !calibrated.isEmpty() && calibrated != school;
  })) << "the view stays as it was";

  EXPECT_TRUE(keysGive({"alt+t", "c"}, {"Calibration of Touch Pad. Touch top left corner of the image."}));
  EXPECT_TRUE(touchAndConfirmGive(school.center(), "Touch bottom right corner of the image"));
  EXPECT_TRUE(keysGive({"Escape"}, {"Calibration canceled"}));
  focusOnceOnlyTheFrameShows(frame);
  EXPECT_TRUE(waitUntil([&] { return !areaOfColour(display.screenshot(), SCHOOL).isEmpty(); }));
  EXPECT_EQ(areaOfColour(display.screenshot(), SCHOOL), calibrated);
  exitByKeys(frame);

  const QSizeF screen = display.screenshot().size();
  const QRectF touched(topLeft, bottomRight);
  const std::vector<std::pair<QString, double>> expected = {
      {"CalibrationScreenXRelative", touched.x() / screen.width()},
      {"CalibrationScreenYRelative", touched.y() / screen.height()},
      {"CalibrationScreenWidthRelative", touched.width() / screen.width()},
      {"CalibrationScreenHeightRelative", touched.height() / screen.height()}};
  for (const auto& [name, value] : expected) {
    ASSERT_TRUE(setting(name)) << name.toStdString();
    EXPECT_NEAR(*setting(name), value, 1e-5) << name.toStdString();
  }
}

// OK applies a typed top margin to the print area; a later typed left
// margin left by Escape is gone when the dialog opens again and at the exit.
TEST_F(PrintedSheetProgram, PageSetupAppliesTheMarginsOnOkAndEscapeLeavesThem) {
  const xcb_window_t frame = startFocused(sourceFolder() + "/data/samples/map.svg", "Document loaded. Title: Town map");
  ASSERT_NE(frame, 0u);
  EXPECT_TRUE(keysGive({"alt+f", "g"}, {"Page Width: 8.5"}));
  EXPECT_TRUE(keysGive(QStringList(5, "Tab"), {"Left Margin: 0.75", "Top Margin: 0.5"}));
  EXPECT_TRUE(keysGive({"1", "Return"}, {"1"}));
  focusOnceOnlyTheFrameShows(frame);
  EXPECT_TRUE(keysGive({"alt+f", "g"}, {"Page Width: 8.5"}));
  EXPECT_TRUE(keysGive(QStringList(3, "Tab"), {"Left Margin: 0.75"}));
  EXPECT_TRUE(keysGive({"3", "Escape"}, {"3"}));
  focusOnceOnlyTheFrameShows(frame);
  EXPECT_TRUE(keysGive({"alt+f", "g"}, {"Page Width: 8.5"}));
  EXPECT_TRUE(keysGive(QStringList(5, "Tab"), {"Left Margin: 0.75", "Top Margin: 1.0"}));
  EXPECT_TRUE(keysGive({"Escape"}, {}));
  focusOnceOnlyTheFrameShows(frame);
  exitByKeys(frame);

  // The landscape letter page, 11 by 8.5 inches, keeps its right and
  // bottom margins of 0.25.
  const std::vector<std::pair<QString, double>> expected = {
      {"PrintPortX", 0.75}, {"PrintPortY", 1}, {"PrintPortWidth", 10}, {"PrintPortHeight", 7.25}};
  for (const auto& [name, value] : expected) EXPECT_EQ(setting(name), value) << name.toStdString();
}

}  // namespace
}  // namespace tavu::test
