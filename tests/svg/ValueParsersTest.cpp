/*
 * Feeds attribute strings to the SVG value parsers and compares the geometry or colour that comes
 * back with values worked out by hand. Most parsers answer with an optional, so refused text is an
 * empty result. Path data instead returns a path together with a completeness flag, since the part
 * before an error is still kept. The larger input sets sit in tables run by one loop, and each
 * failure message carries the input text. The tests share no state, so their order does not
 * matter.
 */
#include "svg/BasicShape.h"
#include "svg/PathParser.h"
#include "svg/ValueParsers.h"
#include "svg/ViewBox.h"

#include <gtest/gtest.h>

namespace tavu::svg {
namespace {

struct ViewBoxCase {
  const char* text;
  // Empty when the text must be refused.
  std::optional<QRectF> expected;
};

TEST(ViewBoxTest, ParsesFourNumbersAndRejectsTheRest) {
  // Commas and spaces may mix as separators, but exactly four numbers are needed and both sizes
  // must be positive. 1e400 exceeds the range of a double, so it is refused as well.
  const ViewBoxCase cases[] = {
      {"0 0 200 100", QRectF(0, 0, 200, 100)},
      {" -10,5.5 , 20 1e1 ", QRectF(-10, 5.5, 20, 10)},
      {"0 0 200", std::nullopt},
      {"0 0 200 100 5", std::nullopt},
      {"0 0 0 100", std::nullopt},
      {"0 0 100 -1", std::nullopt},
      {"a b c d", std::nullopt},
      {"", std::nullopt},
      {"0 0 1e400 10", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ViewBox::parse(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(ViewBoxTest, FitsTheViewBoxAsPreserveAspectRatioSays) {
  // The width alone would scale by 0.5 and the height by 1. Fitting inside takes 0.5, which makes
  // the content 50 high and leaves 50 to share out: Mid shifts it by 25, Min by 0.
  const QRectF box(0, 0, 200, 100), port(0, 0, 100, 100);
  EXPECT_EQ(ViewBox::transform(box, PreserveAspectRatio::parse(u"xMidYMid"), port), QTransform(0.5, 0, 0, 0.5, 0, 25));
  EXPECT_EQ(ViewBox::transform(box, PreserveAspectRatio::parse(u"xMinYMin"), port), QTransform(0.5, 0, 0, 0.5, 0, 0));
  // Slice takes the larger scale, 1, so the content is 200 wide in a port of 100, and xMax pushes
  // all the excess off the left: 100 - 200 = -100.
  EXPECT_EQ(ViewBox::transform(box, PreserveAspectRatio::parse(u"xMaxYMax slice"), port),
            QTransform(1, 0, 0, 1, -100, 0));
  EXPECT_EQ(ViewBox::transform(box, PreserveAspectRatio::parse(u"none"), port), QTransform(0.5, 0, 0, 1, 0, 0));
}

TEST(TransformTest, AppliesTheListFromTheRightAndInverts) {
  const auto t = parseTransform(u"translate(10 20) scale(2) rotate(90)");
  // Stops the test here on failure, because the lines below dereference the optional.
  ASSERT_TRUE(t);
  // rotate first, then scale, then translate
  EXPECT_EQ(t->map(QPointF(1, 0)), QPointF(10, 22));
  bool invertible = false;
  const QTransform inverse = t->inverted(&invertible);
  ASSERT_TRUE(invertible);
  EXPECT_NEAR(inverse.map(QPointF(10, 22)).x(), 1, 1e-9);
  EXPECT_NEAR(inverse.map(QPointF(10, 22)).y(), 0, 1e-9);
  // With a centre given, the offset (10, 0) from (10, 10) turns to (0, 10), giving (10, 20).
  EXPECT_EQ(parseTransform(u"rotate(90 10 10)")->map(QPointF(20, 10)), QPointF(10, 20));
  EXPECT_EQ(parseTransform(u"matrix(1,0,0,1,5,6)")->map(QPointF()), QPointF(5, 6));
  EXPECT_FALSE(parseTransform(u"translate(10"));
  EXPECT_FALSE(parseTransform(u"spin(10)"));
  EXPECT_FALSE(parseTransform(u"scale(1 2 3)"));
}

TEST(ColorTest, ReadsTheCssForms) {
  EXPECT_EQ(parseColor(u"#0f0"), QColor(0, 255, 0));
  // Alpha is the last pair here, whereas QColor's own eight-digit names put it first.
  EXPECT_EQ(parseColor(u"#00800080"), QColor(0, 128, 0, 128));
  // 50% of 255 is 127.5, which has to round up to 128; the alpha of 0.5 below does the same.
  EXPECT_EQ(parseColor(u"rgb(0%, 50%, 0%)"), QColor(0, 128, 0));
  EXPECT_EQ(parseColor(u"rgba(0,0,255,0.5)")->alpha(), 128);
  EXPECT_EQ(parseColor(u"Green"), QColor(0, 128, 0));
  EXPECT_FALSE(parseColor(u"#qqq"));
  EXPECT_FALSE(parseColor(u"nocolor"));
}

TEST(ColorTest, RefusesChannelsMixingNumbersAndPercentages) {
  const char16_t* mixed[] = {u"rgba(0, 50%, 0, 0.5)", u"rgb(10%, 0, 0)", u"rgb(0, 0, 100%)"};
  for (const char16_t* text : mixed) EXPECT_FALSE(parseColor(text)) << QString::fromUtf16(text).toStdString();
  // Alpha stands outside the rule: it may be a percentage beside plain number channels.
  EXPECT_EQ(parseColor(u"rgba(0, 128, 0, 50%)"), QColor(0, 128, 0, 128));
}

struct BasicShapeCase {
  const char* value;
  std::optional<QRectF> outline;  // the bounds of the outline
};

TEST(BasicShapeTest, LaysCirclesAndEllipsesInTheirReferenceBox) {
  // The three boxes differ, so the resulting bounds reveal which one was used; circle() without a
  // box name lands in the fill box.
  ReferenceBoxes boxes;
  boxes.fill = QRectF(40, 40, 120, 120);
  boxes.stroke = QRectF(30, 30, 140, 140);
  boxes.view = QRectF(0, 0, 200, 100);
  // In the view box the centre is (100, 50), so the default radius is the nearest side, 50, and
  // farthest-side gives 100. Positions count from the box's corner: 25% 10px in the fill box is x
  // = 40 + 30 = 70, y = 50, and a radius of 10 starts the bounds at (60, 40).
  const BasicShapeCase cases[] = {
      {"circle()", QRectF(40, 40, 120, 120)},
      {"circle() stroke-box", QRectF(30, 30, 140, 140)},
      {"circle() border-box", QRectF(40, 40, 120, 120)},
      {"circle() view-box", QRectF(50, 0, 100, 100)},
      {"circle(farthest-side) view-box", QRectF(0, -50, 200, 200)},
      {"circle(10px at left top)", QRectF(30, 30, 20, 20)},
      {"circle(10 at 25% 10px)", QRectF(60, 40, 20, 20)},
      {"circle(50% at center)", QRectF(40, 40, 120, 120)},
      {"ellipse() view-box", QRectF(0, 0, 200, 100)},
      {"ellipse(10px 20px at 0 0) view-box", QRectF(-10, -20, 20, 40)},
      {"ellipse(10px)", std::nullopt},
      {"circle(-5px)", std::nullopt},
      {"circle(1px 2px)", std::nullopt},
      {"circle() any-box", std::nullopt},
      {"circle(at a b)", std::nullopt},
      {"url(#c)", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto path = basicShapePath(QString::fromLatin1(c.value), boxes, LengthContext());
    EXPECT_EQ(path.has_value(), c.outline.has_value()) << c.value;
    // Bounds are compared only when both exist; a mismatch in presence has already been reported
    // above.
    if (path && c.outline) {
      EXPECT_EQ(path->boundingRect(), *c.outline) << c.value;
    }
  }
  EXPECT_TRUE(isBasicShape(u"circle() view-box"));
  EXPECT_FALSE(isBasicShape(u"url(#circle)"));
  EXPECT_FALSE(isBasicShape(u"none"));
}

TEST(PathParserTest, DrawsUpToTheFirstError) {
  const PathData whole = parsePathData(u"M10 10 L 20 10 L 20 20");
  EXPECT_TRUE(whole.complete);
  EXPECT_EQ(whole.path.elementCount(), 3);
  // The last lineto has an x but no valid y, so the whole segment is dropped and the pen stays at
  // (20, 10).
  const PathData broken = parsePathData(u"M10 10 L 20 10 L 20 x 30 30");
  EXPECT_FALSE(broken.complete);
  EXPECT_EQ(broken.path.elementCount(), 2);
  EXPECT_EQ(broken.path.currentPosition(), QPointF(20, 10));
  EXPECT_TRUE(parsePathData(u"L 10 10").path.isEmpty()) << "path data must start with a moveto";
  // Implicit linetos, relative commands, compact numbers and arc flags.
  const PathData compact = parsePathData(u"m10-5.5.5 10a5 5 0 1010 0z");
  EXPECT_TRUE(compact.complete);
  EXPECT_EQ(compact.path.elementAt(1), QPointF(10.5, 4.5));
}

// Text on a path measures the curves of ellipses by distance: the data
// tells which curves they are.
TEST(PathParserTest, MarksTheCurvesOfEllipticalArcs) {
  const struct {
    const char16_t* data;
    // Indexes of path elements. QPainterPath stores a cubic as three elements, so after the moveto
    // at 0 the two quarters begin at 1 and 4.
    QList<int> curves;
  } cases[] = {
      {u"M 0 50 A 100 50 0 0 1 200 50", {1, 4}},  // half an ellipse: two quarter curves
      {u"M 0 50 L 10 50 A 50 50 0 0 1 110 50", {}},  // a circle's arc
      {u"M 0 50 C 0 0 100 0 100 50", {}},
  };
  for (const auto& c : cases) {
    const PathData data = parsePathData(c.data);
    EXPECT_EQ(data.ellipticalArcCurves, c.curves) << QString::fromUtf16(c.data).toStdString();
    // Only the first of a cubic's three elements answers true, so an index into the middle of a
    // curve fails here.
    for (int at : data.ellipticalArcCurves) EXPECT_TRUE(data.path.elementAt(at).isCurveTo());
  }
}

TEST(PathParserTest, AbsurdNumbersEndThePath) {
  // 1e300 still fits in a double, yet it is refused; only the moveto remains, and the valid lineto
  // after it is not drawn.
  const PathData data = parsePathData(u"M 0 0 L 1e300 5 L 10 10");
  EXPECT_FALSE(data.complete);
  EXPECT_EQ(data.path.elementCount(), 1);
}

}  // namespace
}  // namespace tavu::svg
