// The zoom rectangle in its two forms: corners touched and confirmed with
// Space, or a drag; the rubber band while it runs; the view fitted to it
// and selection mode back afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "canvas/KestoCanvas.h"
#include "canvas/RubberBand.h"
#include "params/Preferences.h"
#include "tests/main/MainFixture.h"
#include "tests/support/QStringPrinter.h"

namespace tavu::test {
namespace {

const QByteArray SHAPES = drawing(
    "<rect id='wall' x='100' y='100' width='200' height='100' fill='#f4a3a3'><title>Wall</title></rect>"
    "<circle id='tree' cx='700' cy='700' r='80' fill='green'><title>Tree</title></circle>");

const QString CONFIRM = QStringLiteral("Press SPACE to confirm");
const QString TOO_SMALL = QStringLiteral("Selected rectangle is too small. Selection was ignored.");

class ZoomRectangle : public MainFixture {
 protected:
  void SetUp() override {
    start({write("shapes.svg", SHAPES)});
    pixel = 1 / canvas().getViewBoxTransform_VB().m11();
  }
  KestoCanvas& canvas() const { return main->getCanvas(); }
  void command(const QString& item) { main->getMenuItem(item)->trigger(); }
  // Space.
  void confirm() { command("Selection Mode"); }
  // In canvas pixels.
  void touchAt(const QPoint& pixel) {
    QTest::mousePress(&canvas(), Qt::LeftButton, {}, pixel);
    QTest::mouseRelease(&canvas(), Qt::LeftButton, {}, pixel);
  }
  void moveTo(const QPoint& pixel, Qt::MouseButtons buttons = {}) {
    QMouseEvent move(QEvent::MouseMove, pixel, canvas().mapToGlobal(QPointF(pixel)), Qt::NoButton, buttons, {});
    QApplication::sendEvent(&canvas(), &move);
  }
  void drag(const QPoint& from, const QPoint& to) {
    QTest::mousePress(&canvas(), Qt::LeftButton, {}, from);
    moveTo((from + to) / 2, Qt::LeftButton);
    moveTo(to, Qt::LeftButton);
    QTest::mouseRelease(&canvas(), Qt::LeftButton, {}, to);
  }
  const RubberBand* rubberBand() const {
    for (svg::Overlay* overlay : main->getCanvas().getOverlays())
      if (const auto* band = dynamic_cast<const RubberBand*>(overlay)) return band;
    return nullptr;
  }
  // The view shows the area from (x, y) to (right, bottom) of the drawing,
  // up to the pixels the corners were rounded to, and more of it only in
  // one direction, to keep the view's aspect.
  void expectFitted(double x, double y, double right, double bottom) const {
    const QRectF view = canvas().getViewPort();
    EXPECT_NEAR(view.x(), x, 2 * pixel);
    EXPECT_NEAR(view.y(), y, 2 * pixel);
    EXPECT_GE(view.right(), right - 2 * pixel);
    EXPECT_GE(view.bottom(), bottom - 2 * pixel);
    EXPECT_TRUE(std::abs(view.right() - right) < 2 * pixel || std::abs(view.bottom() - bottom) < 2 * pixel)
        << view.right() << " " << view.bottom();
  }
  // Document units of a canvas pixel as the test begins.
  double pixel = 0;
};

TEST_F(ZoomRectangle, AccessibleCornersAreTouchedAndConfirmedThenTheViewFitsThem) {
  Preferences::AccessibilityMode.setValue(true);
  const QPoint upperLeft = onCanvas({100, 100}), lowerRight = onCanvas({300, 200});
  command("Zoom Rectangle");
  EXPECT_EQ(spoken().last(), "Zoom Rectangle. Select 2 corners of rectangle to zoom in.");
  EXPECT_EQ(canvas().cursor().shape(), Qt::CrossCursor);
  // Nothing to confirm yet: silent, and nothing counted.
  const qsizetype said = spoken().size();
  confirm();
  EXPECT_EQ(spoken().size(), said);
  const QRectF before = canvas().getViewPort();

  // The corners in the other order; touches are not explored meanwhile.
  touchAt(lowerRight);
  EXPECT_EQ(spoken().mid(said), QStringList{CONFIRM});
  confirm();
  EXPECT_EQ(spoken().size(), said + 1) << "the first confirmation is silent";
  ASSERT_NE(rubberBand(), nullptr);
  EXPECT_TRUE(canvas().hasMouseTracking());
  moveTo(upperLeft);
  EXPECT_EQ(rubberBand()->getRect(), RubberBand::spanned(lowerRight, upperLeft));
  EXPECT_EQ(canvas().getViewPort(), before);

  // Only the last touch before the second Space counts.
  touchAt(onCanvas({700, 700}));
  touchAt(upperLeft);
  EXPECT_EQ(spoken().mid(said), QStringList({CONFIRM, CONFIRM, CONFIRM}));
  confirm();
  EXPECT_EQ(spoken().last(), "rectangle selected.");
  expectFitted(100, 100, 300, 200);
  EXPECT_EQ(rubberBand(), nullptr);
  EXPECT_FALSE(canvas().hasMouseTracking());
  EXPECT_EQ(canvas().cursor().shape(), Qt::ArrowCursor);

  // Selection mode again, and Space is its command again.
  touchAt(onCanvas({200, 150}));
  EXPECT_EQ(spoken().last(), "Wall");
  confirm();
  EXPECT_EQ(spoken().last(), "Selection mode");
}

TEST_F(ZoomRectangle, AnAccessibleRectangleOfOnePointIsRefusedAndSelectionModeComesBack) {
  Preferences::AccessibilityMode.setValue(true);
  const QRectF before = canvas().getViewPort();
  command("Zoom Rectangle");
  touchAt(onCanvas({200, 150}));
  confirm();
  confirm();
  EXPECT_EQ(spoken().last(), TOO_SMALL);
  EXPECT_EQ(canvas().getViewPort(), before);
  EXPECT_EQ(rubberBand(), nullptr);
  touchAt(onCanvas({200, 150}));
  EXPECT_EQ(spoken().last(), "Wall");
}

TEST_F(ZoomRectangle, ARegularDragZoomsFromFifteenPixelsAndASlipEndsTheMode) {
  Preferences::AccessibilityMode.setValue(false);
  command("Zoom Rectangle");
  EXPECT_EQ(spoken().last(), "Zoom Rectangle. Drag rectangle to zoom in.");
  EXPECT_EQ(canvas().cursor().shape(), Qt::CrossCursor);
  const QRectF before = canvas().getViewPort();
  // A release with no press of this drag: still waiting.
  const qsizetype said = spoken().size();
  QTest::mouseRelease(&canvas(), Qt::LeftButton, {}, QPoint(300, 300));
  EXPECT_EQ(spoken().size(), said);

  const QPoint corner = onCanvas({100, 100});
  drag(corner, corner + QPoint(20, 14));
  EXPECT_EQ(spoken().last(), TOO_SMALL);
  EXPECT_EQ(canvas().getViewPort(), before);
  EXPECT_EQ(rubberBand(), nullptr);
  EXPECT_EQ(canvas().cursor().shape(), Qt::ArrowCursor);
  // No pointer mode until the user picks one.
  touchAt(onCanvas({200, 150}));
  EXPECT_EQ(spoken().last(), TOO_SMALL);
  confirm();
  EXPECT_EQ(spoken().last(), "Selection mode");

  command("Zoom Rectangle");
  const QPoint far = onCanvas({300, 200});
  QTest::mousePress(&canvas(), Qt::LeftButton, {}, far);
  moveTo(corner, Qt::LeftButton);
  ASSERT_NE(rubberBand(), nullptr);
  EXPECT_EQ(rubberBand()->getRect(), RubberBand::spanned(far, corner));
  // Moves without the button leave the band.
  moveTo(onCanvas({700, 700}));
  EXPECT_EQ(rubberBand()->getRect(), RubberBand::spanned(far, corner));
  QTest::mouseRelease(&canvas(), Qt::LeftButton, {}, corner);
  EXPECT_EQ(spoken().last(), "Rectangle selected.");
  expectFitted(100, 100, 300, 200);
  touchAt(onCanvas({200, 150}));
  EXPECT_EQ(spoken().last(), "Wall");
}

TEST_F(ZoomRectangle, ExactlyFifteenPixelsZoom) {
  Preferences::AccessibilityMode.setValue(false);
  command("Zoom Rectangle");
  const QRectF before = canvas().getViewPort();
  drag({100, 100}, {115, 115});
  EXPECT_EQ(spoken().last(), "Rectangle selected.");
  EXPECT_LT(canvas().getViewPort().width(), before.width() / 10);
}

TEST_F(ZoomRectangle, ZoomAndPanEndItWhileTheFitsLeaveItRunning) {
  Preferences::AccessibilityMode.setValue(true);
  command("Zoom Rectangle");
  command("Fit to window");
  touchAt(onCanvas({200, 150}));
  EXPECT_EQ(spoken().last(), CONFIRM);
  confirm();
  command("Fit selection to window");
  ASSERT_NE(rubberBand(), nullptr);

  command("Pan Left");
  EXPECT_EQ(rubberBand(), nullptr);
  EXPECT_FALSE(canvas().hasMouseTracking());
  confirm();
  EXPECT_EQ(spoken().last(), "Selection mode");
  command("Zoom Rectangle");
  command("Zoom In");
  touchAt(canvas().rect().center());
  EXPECT_NE(spoken().last(), CONFIRM);
}

TEST_F(ZoomRectangle, StartingAgainBeginsANewRectangle) {
  Preferences::AccessibilityMode.setValue(true);
  command("Zoom Rectangle");
  touchAt(onCanvas({100, 100}));
  confirm();
  command("Zoom Rectangle");
  EXPECT_EQ(rubberBand(), nullptr);
  // The old candidate is gone: this Space is before any touch.
  const qsizetype said = spoken().size();
  confirm();
  confirm();
  EXPECT_EQ(spoken().size(), said);
  touchAt(onCanvas({100, 100}));
  confirm();
  touchAt(onCanvas({300, 200}));
  confirm();
  EXPECT_EQ(spoken().last(), "rectangle selected.");
  expectFitted(100, 100, 300, 200);
}

}  // namespace
}  // namespace tavu::test
