#include "svg/HitTest.h"

#include "svg/CanvasGraphicsNode.h"
#include "tests/svg/SvgTestSupport.h"

#include <gtest/gtest.h>

namespace tavu::svg::test {
namespace {

// A thin upright bar inside a group that stretches its content four times
// across and squeezes it four times down: the bar lies at x = 40..44 of
// the canvas, and a pointer square of the bar's space (10 by 10) becomes
// 40 by 2.5 there, reaching 20 units to either side.
const QByteArray STRETCHED = svgDocument(
    "<g transform='scale(4 0.25)'><rect id='bar' x='10' y='0' width='1' height='40'/></g>");
// A square of side 20 turned by 45 degrees about (50, 50): its right
// corner lies at x = 64.14.
const QByteArray TURNED = svgDocument(
    "<rect id='square' x='-10' y='-10' width='20' height='20' transform='translate(50 50) rotate(45)'/>");
const QByteArray FLATTENED = svgDocument("<g transform='scale(0)'><rect id='flat' width='100' height='100'/></g>");

TEST(HitTestTest, GroupsAreSkippedOnlyWhereNothingInsideCanBeReached) {
  struct Case {
    const char* name;
    const QByteArray& drawing;
    QPointF press;  // in the canvas node's user space
    const char* found;
  } cases[] = {
      {"turned square, 6 beside its corner", TURNED, {70.14, 50}, "square"},
      {"turned square, 8 beside its corner", TURNED, {72.14, 50}, nullptr},
      {"stretched bar, 19 beside it", STRETCHED, {21, 5}, "bar"},
      {"stretched bar, 25 beside it", STRETCHED, {15, 5}, nullptr},
      {"a group scaled to nothing holds nothing", FLATTENED, {0, 0}, nullptr},
  };
  for (const Case& c : cases) {
    const Built built = build(c.drawing);
    const auto hits = hitsUnderPointer(*built.canvas(), c.press, 10);
    if (!c.found) {
      EXPECT_TRUE(hits.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(hits.size(), 1u) << c.name;
    EXPECT_EQ(hits.front().node, built.node(QString::fromLatin1(c.found))) << c.name;
  }
}

}  // namespace
}  // namespace tavu::svg::test
