#include "svg/CanvasGraphicsNode.h"
#include "svg/ShapeNode.h"
#include "tests/svg/SvgTestSupport.h"

#include <gtest/gtest.h>

namespace tavu::svg::test {
namespace {

TEST(GraphicsTreeTest, RootCanvasNodeMapsTheViewBox) {
  const auto built = build("<svg xmlns='http://www.w3.org/2000/svg' width='400' height='200' viewBox='0 0 200 100'>"
                           "<rect id='r' width='10' height='10'/></svg>");
  CanvasGraphicsNode* canvas = built.canvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->parent(), built.tree.get());
  EXPECT_EQ(canvas->viewingTransform(), QTransform::fromScale(2, 2));
  EXPECT_EQ(canvas->transform(), QTransform::fromScale(2, 2));
  // Switched off, document units are the root's user units.
  canvas->setViewingTransform(QTransform());
  EXPECT_FALSE(canvas->transform());
  EXPECT_EQ(built.node("r")->parent(), canvas);
}

TEST(GraphicsTreeTest, OwnTransformsAndTheirInverses) {
  const auto built = build(svgDocument("<g id='g' transform='translate(10 20)'>"
                                       "<rect id='r' transform='scale(2)' width='5' height='5'/>"
                                       "<rect id='flat' transform='scale(0 1)' width='5' height='5'/>"
                                       "<rect id='plain' width='5' height='5'/></g>"));
  GraphicsNode* group = built.node("g");
  GraphicsNode* rect = built.node("r");
  EXPECT_EQ(group->transform(), QTransform::fromTranslate(10, 20));
  EXPECT_EQ(group->inverseTransform(), QTransform::fromTranslate(-10, -20));
  EXPECT_EQ(rect->inverseTransform()->map(QPointF(4, 6)), QPointF(2, 3));
  EXPECT_TRUE(built.node("flat")->transform());
  EXPECT_FALSE(built.node("flat")->inverseTransform()) << "a singular transform has no inverse";
  EXPECT_FALSE(built.node("plain")->transform());
  EXPECT_FALSE(built.node("plain")->inverseTransform());
  EXPECT_EQ(rect->parent(), group);
}

TEST(GraphicsTreeTest, BoundsWithAndWithoutStroke) {
  const auto built = build(svgDocument(
      "<rect id='filled' x='10' y='10' width='20' height='10'/>"
      "<rect id='stroked' x='10' y='10' width='20' height='10' stroke='black' stroke-width='4'/>"
      "<g id='g' transform='translate(5 5)'><rect id='inner' transform='scale(2)' width='10' height='10'/></g>"));
  EXPECT_EQ(built.node("filled")->bounds(), QRectF(10, 10, 20, 10));
  EXPECT_EQ(built.node("stroked")->geometryBounds(), QRectF(10, 10, 20, 10));
  EXPECT_EQ(built.node("stroked")->bounds(), QRectF(8, 8, 24, 14));
  // A group's bounds are in its own user space: its children's, mapped.
  EXPECT_EQ(built.node("g")->bounds(), QRectF(0, 0, 20, 20));
}

TEST(GraphicsTreeTest, PointAndRectangleTestsFollowThePaintedArea) {
  const auto built = build(svgDocument(
      "<rect id='filled' x='10' y='10' width='20' height='20'/>"
      "<rect id='outline' x='50' y='10' width='20' height='20' fill='none' stroke='black' stroke-width='2'/>"
      "<line id='line' x1='50' y1='50' x2='50' y2='90' stroke='black'/>"
      "<rect id='hidden' x='10' y='50' width='20' height='20' visibility='hidden'/>"));
  GraphicsNode* filled = built.node("filled");
  EXPECT_TRUE(filled->contains(QPointF(20, 20)));
  EXPECT_FALSE(filled->contains(QPointF(31, 20)));
  GraphicsNode* outline = built.node("outline");
  EXPECT_TRUE(outline->contains(QPointF(50.5, 20)));
  EXPECT_FALSE(outline->contains(QPointF(60, 20))) << "an unfilled inside is not painted";
  GraphicsNode* line = built.node("line");
  EXPECT_FALSE(line->contains(QPointF(53, 70)));
  EXPECT_TRUE(line->intersects(QRectF(48, 65, 10, 10)));
  EXPECT_FALSE(line->intersects(QRectF(51, 68, 4, 4)));
  EXPECT_FALSE(built.node("hidden")->contains(QPointF(20, 60)));
  EXPECT_TRUE(built.canvas()->contains(QPointF(20, 20)));
}

TEST(GraphicsTreeTest, LinksElementsAndNodesBothWays) {
  const auto built = build(svgDocument("<g id='g'><rect id='r' width='5' height='5'/></g>"
                                       "<defs><rect id='used' width='5' height='5'/></defs>"
                                       "<use id='u' xlink:href='#used'/>"));
  const DomElement rect = built.context->elementById(QStringLiteral("r"));
  GraphicsNode* node = built.context->graphicsNode(rect);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(built.context->element(node), rect);
  EXPECT_EQ(built.context->element(built.canvas()), built.context->document()->documentElement());
  // Content drawn through a use belongs to the use element.
  EXPECT_EQ(built.context->graphicsNode(built.context->elementById(QStringLiteral("used"))), nullptr);
  GraphicsNode* use = built.node("u");
  ASSERT_NE(use, nullptr);
  const auto* group = dynamic_cast<const CompositeNode*>(use);
  ASSERT_TRUE(group && !group->isEmpty());
  EXPECT_TRUE(built.context->element(group->children().front().get()).isNull());
}

TEST(GraphicsTreeTest, UnknownElementsAndAttributesAreLeftOut) {
  const auto built = build(svgDocument("<frobnicate id='f'><rect id='inside' width='5' height='5'/></frobnicate>"
                                       "<rect id='r' width='5' height='5' wibble='7' fill='url(#nowhere)'/>"
                                       "<foo:rect xmlns:foo='urn:other' id='other' width='5' height='5'/>"));
  EXPECT_EQ(built.context->graphicsNode(built.context->elementById(QStringLiteral("inside"))), nullptr);
  EXPECT_EQ(built.context->graphicsNode(built.context->elementById(QStringLiteral("other"))), nullptr);
  auto* rect = dynamic_cast<ShapeNode*>(built.node("r"));
  ASSERT_NE(rect, nullptr);
  EXPECT_FALSE(rect->hasFill()) << "a missing paint server without fallback paints nothing";
}

TEST(GraphicsTreeTest, ReferenceCyclesAndMissingReferencesEndQuietly) {
  const auto built = build(svgDocument(
      "<use id='self' xlink:href='#self'/>"
      "<g id='a'><use id='toB' xlink:href='#b'/></g><g id='b'><use id='toA' xlink:href='#a'/></g>"
      "<use id='missing' xlink:href='#nothing'/>"
      "<clipPath id='c'><rect width='5' height='5' clip-path='url(#c)'/></clipPath>"
      "<rect id='clipped' width='5' height='5' clip-path='url(#c)'/>"
      "<pattern id='p' width='10' height='10' patternUnits='userSpaceOnUse'>"
      "<rect width='5' height='5' fill='url(#p)'/></pattern>"
      "<rect id='patterned' width='50' height='50' fill='url(#p)'/>"
      "<rect id='after' width='5' height='5'/>"));
  EXPECT_NE(built.node("after"), nullptr);
  EXPECT_EQ(built.context->graphicsNode(built.context->elementById(QStringLiteral("self"))), nullptr);
  EXPECT_EQ(built.context->graphicsNode(built.context->elementById(QStringLiteral("missing"))), nullptr);
  // Painting terminates too.
  render(*built.tree, QSize(100, 100));
}

TEST(GraphicsTreeTest, UseFansOutBoundedly) {
  // Each level uses the one below ten times: 10^8 copies if unbounded.
  QByteArray content = "<defs><rect id='l0' width='1' height='1'/>";
  for (int level = 1; level <= 8; ++level) {
    content += "<g id='l" + QByteArray::number(level) + "'>";
    for (int i = 0; i < 10; ++i) content += "<use xlink:href='#l" + QByteArray::number(level - 1) + "'/>";
    content += "</g>";
  }
  content += "</defs><use id='top' xlink:href='#l8'/>";
  const auto built = build(svgDocument(content));
  EXPECT_NE(built.node("top"), nullptr);
}

TEST(GraphicsTreeTest, AbsurdNumbersLeaveTheElementOut) {
  const auto built = build(svgDocument("<rect id='huge' width='1e300' height='10'/>"
                                       "<circle id='negative' r='-5'/>"
                                       "<rect id='nan' width='NaN' height='10'/>"
                                       "<rect id='fine' width='10' height='10' stroke-width='1e308' stroke='red'/>"));
  for (const char* id : {"huge", "negative", "nan"})
    EXPECT_EQ(built.context->graphicsNode(built.context->elementById(QString::fromLatin1(id))), nullptr) << id;
  EXPECT_NE(built.node("fine"), nullptr);
  render(*built.tree, QSize(100, 100));
}

TEST(GraphicsTreeTest, DeepNestingIsDrawnDownToABound) {
  QByteArray content;
  for (int i = 0; i < 3000; ++i) content += "<g>";
  content += "<rect id='deep' width='10' height='10'/>";
  for (int i = 0; i < 3000; ++i) content += "</g>";
  content += "<rect id='shallow' width='10' height='10'/>";
  const auto built = build(svgDocument(content));
  EXPECT_EQ(built.context->graphicsNode(built.context->elementById(QStringLiteral("deep"))), nullptr);
  EXPECT_NE(built.node("shallow"), nullptr);
  render(*built.tree, QSize(100, 100));
}

TEST(GraphicsTreeTest, PaintsFillsStrokesAndGroupOpacity) {
  const auto built = build(svgDocument(
      "<rect x='0' y='0' width='50' height='50' fill='#00ff00'/>"
      "<g opacity='0.5'><rect x='50' y='0' width='50' height='50' fill='blue'/>"
      "<rect x='50' y='0' width='50' height='50' fill='blue'/></g>"
      "<path d='M 0 75 H 100' stroke='red' stroke-width='10'/>"));
  const QImage image = render(*built.tree, QSize(100, 100));
  EXPECT_EQ(image.pixelColor(25, 25), QColor(0, 255, 0));
  // Group opacity applies once to the group, not to each child.
  EXPECT_NEAR(image.pixelColor(75, 25).red(), 128, 2);
  EXPECT_EQ(image.pixelColor(50, 75), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(50, 60), QColor(255, 255, 255));
}

}  // namespace
}  // namespace tavu::svg::test
