// The rubber band: an overlay of the canvas while it shows, painted
// inverting the drawing under its outline, with pointer tracking on.
#include <gtest/gtest.h>

#include "canvas/RubberBand.h"
#include "tests/canvas/CanvasFixture.h"

namespace tavu::test {
namespace {

class RubberBandTest : public CanvasFixture {
 protected:
  RubberBandTest() { canvas->resize(200, 100); }
  QImage shown() { return canvas->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST_F(RubberBandTest, SpansFromItsCornerWithNoNegativeSizeInEveryDirection) {
  RubberBand band(*canvas);
  band.start({50, 40});
  EXPECT_EQ(band.getRect(), QRect(50, 40, 1, 1));
  const std::pair<QPoint, QRect> moves[] = {
      {{80, 60}, {50, 40, 30, 20}}, {{20, 60}, {20, 40, 30, 20}}, {{80, 10}, {50, 10, 30, 30}},
      {{10, 5}, {10, 5, 40, 35}},   {{50, 40}, {50, 40, 0, 0}},
  };
  for (const auto& [point, rect] : moves) {
    band.moveTo(point);
    EXPECT_EQ(band.getRect(), rect) << point.x() << "," << point.y();
  }
}

TEST_F(RubberBandTest, IsAnOverlayWithTrackingOnlyWhileItShows) {
  const qsizetype overlays = canvas->getOverlays().size();
  RubberBand band(*canvas), other(*canvas);
  band.start({10, 10});
  band.start({20, 20});
  EXPECT_EQ(canvas->getOverlays().size(), overlays + 1);
  EXPECT_TRUE(canvas->hasMouseTracking());
  other.start({5, 5});
  band.stop();
  EXPECT_TRUE(canvas->hasMouseTracking()) << "the other band still shows";
  other.stop();
  EXPECT_FALSE(canvas->hasMouseTracking());
  EXPECT_EQ(canvas->getOverlays().size(), overlays);
  band.stop();
  EXPECT_EQ(canvas->getOverlays().size(), overlays);
  {
    RubberBand gone(*canvas);
    gone.start({1, 1});
  }
  EXPECT_EQ(canvas->getOverlays().size(), overlays);
}

TEST_F(RubberBandTest, InvertsTheOutlineAndLeavesNoMarkOnceStopped) {
  const QImage before = shown();
  RubberBand band(*canvas);
  band.start({20, 20});
  band.moveTo({120, 70});
  const QImage during = shown();
  EXPECT_EQ(during.pixel(20, 50) & 0xffffff, ~before.pixel(20, 50) & 0xffffff);
  EXPECT_EQ(during.pixel(70, 70) & 0xffffff, ~before.pixel(70, 70) & 0xffffff);
  EXPECT_EQ(during.pixel(70, 50), before.pixel(70, 50)) << "the inside shows the drawing";
  band.stop();
  EXPECT_EQ(shown(), before);
}

}  // namespace
}  // namespace tavu::test
