// The touch-pad commands in the program: the calibration settings from
// the touched corners, the refusal of corners too close together, and the
// set-up tool on its worker.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QScreen>

#include "main/Main.h"
#include "params/Preferences.h"
#include "tests/main/MainFixture.h"

namespace tavu::test {
namespace {

using testing::Contains;

// Calls Main's two calibration commands with pairs of corner points in pixels and reads the result
// back from the four CalibrationScreen preferences, which hold fractions of the primary screen.
// The pattern command stores the touched rectangle itself, while the image command works from the
// print port's rectangle to the pattern's through the CalibrationPrint preferences. Each test
// starts the program first and then sets or reads the preferences it compares. The set-up tool is
// reached through its menu item instead and judged by what is spoken.
std::array<double, 4> calibration() {
  return {Preferences::CalibrationScreenX.getFloatValue(), Preferences::CalibrationScreenY.getFloatValue(),
          Preferences::CalibrationScreenWidth.getFloatValue(), Preferences::CalibrationScreenHeight.getFloatValue()};
}

class TouchPadCommands : public MainFixture {};

TEST_F(TouchPadCommands, ThePatternsCornersInEitherOrderGiveTheSameCalibration) {
  start();
  const QSizeF screen = QGuiApplication::primaryScreen()->geometry().size();
  const std::array<double, 4> expected{100 / screen.width(), 50 / screen.height(), 500 / screen.width(),
                                       400 / screen.height()};
  for (const auto& corners : {std::array{QPoint(100, 50), QPoint(600, 450)}, std::array{QPoint(600, 450), QPoint(100, 50)}}) {
    // A value neither order should give, so that the second pass cannot succeed on what the first
    // one stored.
    Preferences::CalibrationScreenX.setValue(0.5);
    main->calibrateFromPattern(corners);
    const std::array<double, 4> stored = calibration();
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(stored[i], expected[i], 1e-6) << i;
  }
}

// The print port's corners touched: the pattern's rectangle lies where the
// same map puts it.
TEST_F(TouchPadCommands, TheImagesCornersGiveThePatternsPlaceUnderTheSameMap) {
  start();
  // The port of 10 by 5 units is touched as 500 by 250 pixels, so one unit is 50 pixels both ways.
  // The pattern at (2, 1), 6 by 3 units, then lies at pixel (100, 50) and measures 300 by 150.
  Preferences::PrintPortX.setValue(0.0);
  Preferences::PrintPortY.setValue(0.0);
  Preferences::PrintPortWidth.setValue(10.0);
  Preferences::PrintPortHeight.setValue(5.0);
  Preferences::CalibrationPrintX.setValue(2.0);
  Preferences::CalibrationPrintY.setValue(1.0);
  Preferences::CalibrationPrintWidth.setValue(6.0);
  Preferences::CalibrationPrintHeight.setValue(3.0);
  main->calibrateFromImage({QPoint(0, 0), QPoint(500, 250)});
  const QSizeF screen = QGuiApplication::primaryScreen()->geometry().size();
  const std::array<double, 4> stored = calibration();
  const std::array<double, 4> expected{100 / screen.width(), 50 / screen.height(), 300 / screen.width(),
                                       150 / screen.height()};
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(stored[i], expected[i], 1e-6) << i;
}

TEST_F(TouchPadCommands, CornersCloserThanTheToleranceChangeNothing) {
  start();
  const std::array<double, 4> before = calibration();
  // One short side is enough for a refusal: here the width is one pixel under the tolerance with a
  // height of 350, below the height is 0 with a width of 300.
  main->calibrateFromPattern({QPoint(100, 50), QPoint(100 + Main::RECTANGLE_TOLERANCE - 1, 400)});
  main->calibrateFromImage({QPoint(100, 50), QPoint(400, 50)});
  EXPECT_EQ(calibration(), before);
  EXPECT_EQ(spoken().count("The corners are too close together. The calibration is kept."), 2);
}

// No touch pad here: the calibrator finds no device and fails.
TEST_F(TouchPadCommands, AFailedSetUpToolIsSpoken) {
  start();
  main->getMenuItem(QStringLiteral("Perform Initial TAVU TouchPad SetUp..."))->trigger();
  // The tool runs on a worker, so its failure may come after trigger() has returned; the wait lets
  // it be spoken before the list is read.
  main->waitForPrints();
  EXPECT_THAT(spoken(), Contains("The touch pad set-up failed."));
}

}  // namespace
}  // namespace tavu::test
