// The view commands on the canvas: zoom and pan by the settings' steps
// about the view port, and the fits to the window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>

#include "canvas/KestoCanvas.h"
#include "params/Preferences.h"
#include "speech/Speech.h"
#include "tests/main/MainFixture.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestFiles.h"

namespace tavu::test {
namespace {

// The wall's centre is (200, 150), the point pressed to select it below.
const QByteArray SHAPES = drawing(
    "<rect id='wall' x='100' y='100' width='200' height='100' fill='#f4a3a3'><title>Wall</title></rect>"
    "<circle id='tree' cx='700' cy='700' r='80' fill='green'><title>Tree</title></circle>");

// Allows for the rounding that scaling and centring leave behind. Each part has its own EXPECT, so
// a failure reports all the parts that are off.
void expectNear(const QRectF& actual, const QRectF& expected) {
  constexpr double TOLERANCE = 1e-4;
  EXPECT_NEAR(actual.x(), expected.x(), TOLERANCE) << actual.width();
  EXPECT_NEAR(actual.y(), expected.y(), TOLERANCE);
  EXPECT_NEAR(actual.width(), expected.width(), TOLERANCE);
  EXPECT_NEAR(actual.height(), expected.height(), TOLERANCE);
}

class ViewCommands : public MainFixture {
 protected:
  void SetUp() override {
    // The expected view ports below are worked out from these two steps, so they must not depend
    // on stored settings.
    Preferences::ZoomStep.setValue(1.2);
    Preferences::PanStep.setValue(0.2);
    start({write("shapes.svg", SHAPES)});
  }
  KestoCanvas& canvas() const { return main->getCanvas(); }
  // Runs the menu item's action as choosing it would. The tests read the view port as soon as this
  // returns, so a command has to change it within the call.
  void command(const QString& item) { main->getMenuItem(item)->trigger(); }
};

// The command, what it says and the view port it makes of (0, 0, 120, 60).
struct StepCase {
  const char* item;
  const char* spoken;
  QRectF viewPort;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its menu item
// instead of dumping the struct's bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.item; }

class ViewSteps : public ViewCommands, public testing::WithParamInterface<StepCase> {};

TEST_P(ViewSteps, MoveTheViewPortByTheStepOfTheSettings) {
  // A known start makes the results exact, whatever view the window's size gave the canvas.
  canvas().setViewPort(0, 0, 120, 60);
  command(GetParam().item);
  EXPECT_EQ(spoken().last(), GetParam().spoken);
  EXPECT_EQ(statusBar(), GetParam().spoken);
  expectNear(canvas().getViewPort(), GetParam().viewPort);
}

// Zooming in divides 120 x 60 by 1.2 to 100 x 50 and keeps the centre (60, 30), so the corner is
// (60 - 50, 30 - 25) = (10, 5); zooming out multiplies to 144 x 72 with the corner at (-12, -6).
// Panning moves by 0.2 of the port's own side, 24 across or 12 down. The names tell where the
// drawing goes: for Pan Left the port moves right, to x = 24.
INSTANTIATE_TEST_SUITE_P(Main, ViewSteps,
                         testing::Values(StepCase{"Zoom In", "Zooming In", {10, 5, 100, 50}},
                                         StepCase{"Zoom Out", "Zooming out", {-12, -6, 144, 72}},
                                         StepCase{"Pan Left", "Panning left", {24, 0, 120, 60}},
                                         StepCase{"Pan Right", "Panning right", {-24, 0, 120, 60}},
                                         StepCase{"Pan Up", "Panning up", {0, 12, 120, 60}},
                                         StepCase{"Pan Down", "Panning down", {0, -12, 120, 60}}));

TEST_F(ViewCommands, ZoomInThenOutGivesTheViewBackAndTheStepsAreReadAtEachUse) {
  const QRectF before = canvas().getViewPort();
  command("Zoom In");
  EXPECT_LT(canvas().getViewPort().width(), before.width());
  command("Zoom Out");
  expectNear(canvas().getViewPort(), before);

  // Changed while the drawing is open, so a step read only at the start would fail here. Halving
  // 100 x 50 about (50, 25) gives the corner (25, 12.5); panning by half the new height of 25 adds
  // 12.5 to y.
  Preferences::ZoomStep.setValue(2.0);
  Preferences::PanStep.setValue(0.5);
  canvas().setViewPort(0, 0, 100, 50);
  command("Zoom In");
  expectNear(canvas().getViewPort(), {25, 12.5, 50, 25});
  command("Pan Up");
  expectNear(canvas().getViewPort(), {25, 25, 50, 25});
}

TEST_F(ViewCommands, FitToWindowShowsTheWholeViewBoxInTheViewPortsAspect) {
  // Only the aspect of this port matters for the result. The height of 1000 has to fit, so the
  // width becomes 2 x 1000; the corner stays at the view box's own, which leaves the spare width
  // on the right.
  canvas().setViewPort(0, 0, 200, 100);
  command("Fit to window");
  EXPECT_EQ(spoken().last(), "Fit to window");
  // The view box is square, the view port twice as wide as high.
  expectNear(canvas().getViewPort(), {0, 0, 2000, 1000});
}

TEST_F(ViewCommands, FitSelectionSaysWhenNothingIsSelectedAndElseFitsTheSelection) {
  const QRectF before = canvas().getViewPort();
  command("Fit selection to window");
  // With nothing to fit, the message takes the place of the command's name and the view port stays
  // as it was.
  EXPECT_EQ(spoken().last(), "Nothing is selected");
  expectNear(canvas().getViewPort(), before);

  press({200, 150});
  release({200, 150});
  ASSERT_EQ(canvas().getSelectionCount(), 1);
  // Set after the selection, because the press is placed by the view the drawing was opened with.
  canvas().setViewPort(0, 0, 100, 100);
  command("Fit selection to window");
  EXPECT_EQ(spoken().last(), "Fit selection to window");
  // The wall is twice as wide as high: its width fills the square port.
  const QRectF fitted = canvas().getViewPort();
  // The port keeps the wall's upper left corner and is 200 wide; being square it is also 200 high,
  // so the spare height lies below the wall. Measured bounds are allowed to differ by one unit.
  EXPECT_NEAR(fitted.x(), 100, 1);
  EXPECT_NEAR(fitted.y(), 100, 1);
  EXPECT_NEAR(fitted.width(), 200, 1);
  EXPECT_NEAR(fitted.height(), 200, 1);
  EXPECT_EQ(canvas().getSelectionCount(), 1);
}

TEST(ViewCommandsBeforeTheFirstDrawing, FitToWindowSaysSoAndLeavesTheView) {
  // Declared before the program, so it is destroyed after it and covers the program's whole life.
  SettingsSnapshot settings;
  // The empty document is still being built: no view box yet.
  Main program({}, stageFolder());
  // The case depends on this state. Nothing between the construction and the command may process
  // events, or the document could be finished and the view box be there.
  ASSERT_FALSE(program.getCanvas().getViewBox());
  Speech::startSpeaking();
  const QRectF before = program.getCanvas().getViewPort();
  program.getMenuItem("Fit to window")->trigger();
  EXPECT_EQ(Speech::getTextBuffer().elementAt(Speech::getTextBuffer().size() - 1), "Fit to window");
  EXPECT_EQ(program.getCanvas().getViewPort(), before);
}

}  // namespace
}  // namespace tavu::test
