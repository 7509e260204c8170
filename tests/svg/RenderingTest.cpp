#include "svg/DocumentLoader.h"
#include "svg/GraphicsTreeBuilder.h"
#include "tests/svg/SvgTestSupport.h"

#include <gtest/gtest.h>

namespace tavu::svg::test {
namespace {

// Whether two colours differ by at most tolerance in every channel.
bool near(QRgb actual, QColor expected, int tolerance = 24) {
  return std::abs(qRed(actual) - expected.red()) <= tolerance &&
         std::abs(qGreen(actual) - expected.green()) <= tolerance &&
         std::abs(qBlue(actual) - expected.blue()) <= tolerance;
}

struct Probe {
  QPoint at;
  QColor expected;
};

// Renders a 100 x 100 document on white and checks the colour at each probe.
void expectColors(const QByteArray& content, std::initializer_list<Probe> probes) {
  const auto built = build(svgDocument(content));
  ASSERT_TRUE(built.tree);
  const QImage image = render(*built.tree, QSize(100, 100));
  for (const Probe& probe : probes)
    EXPECT_TRUE(near(image.pixel(probe.at), probe.expected))
        << content.toStdString() << " at " << probe.at.x() << "," << probe.at.y() << ": "
        << QColor(image.pixel(probe.at)).name().toStdString() << " instead of " << probe.expected.name().toStdString();
}

TEST(RenderingTest, AFocalCircleLargerThanTheEndCircleStillPaints) {
  // From the focal circle (r 70%, black) in to the end circle (r 50%, white).
  expectColors("<radialGradient id='g' fr='0.7'><stop offset='0' stop-color='black'/>"
               "<stop offset='1' stop-color='white'/></radialGradient>"
               "<rect width='100' height='100' fill='url(#g)'/>",
               {{{50, 50}, Qt::white}, {{50, 2}, Qt::white}, {{1, 1}, Qt::black}, {{8, 8}, QColor(135, 135, 135)}});
}

TEST(RenderingTest, PaintServerTransformsTurnAboutTheirOrigin) {
  // scale(2) about (25, 25) leaves the gradient's centre there, not at (50, 50).
  expectColors("<radialGradient id='g' gradientUnits='userSpaceOnUse' cx='25' cy='25' r='10' "
               "gradientTransform='scale(2)' transform-origin='25 25'><stop offset='0' stop-color='black'/>"
               "<stop offset='0.5' stop-color='white'/></radialGradient>"
               "<rect width='100' height='100' fill='url(#g)'/>",
               {{{25, 25}, Qt::black}, {{50, 50}, Qt::white}});
  // A tile of 50 with a black quarter, doubled about the centre: tiles of 100 from -50, black from 50 to 100.
  expectColors("<pattern id='p' patternUnits='userSpaceOnUse' width='50' height='50' "
               "patternTransform='scale(2)' transform-origin='center'>"
               "<rect width='25' height='25'/></pattern>"
               "<rect width='100' height='100' fill='url(#p)'/>",
               {{{10, 10}, Qt::white}, {{40, 40}, Qt::white}, {{60, 60}, Qt::black}, {{90, 90}, Qt::black}, {{90, 10}, Qt::white}});
}

struct ViewportUnitCase {
  const char* length;
  QSizeF shownIn;
  double expected;
};

TEST(RenderingTest, ViewportUnitsReferToTheAreaTheDocumentIsShownIn) {
  const ViewportUnitCase cases[] = {
      {"10vw", QSizeF(), 10},          {"10vh", QSizeF(), 10},
      {"10vw", QSizeF(500, 200), 50},  {"10vh", QSizeF(500, 200), 20},
      {"10vmin", QSizeF(500, 200), 20}, {"10vmax", QSizeF(500, 200), 50},
  };
  for (const auto& c : cases) {
    const auto loaded = DocumentLoader::parse(
        svgDocument(QByteArray("<rect id='r' width='") + c.length + "' height='1'/>"), QUrl::fromLocalFile("/d.svg"));
    ASSERT_TRUE(loaded.ok());
    BridgeContext context(loaded.document, loaded.url, std::make_shared<RecordingUserAgent>());
    context.setViewportSize(c.shownIn);
    GraphicsTreeBuilder builder(context);
    const auto tree = builder.build();
    const GraphicsNode* rect = context.graphicsNode(context.elementById(QStringLiteral("r")));
    ASSERT_NE(rect, nullptr);
    EXPECT_DOUBLE_EQ(rect->bounds()->width(), c.expected) << c.length << " in " << c.shownIn.width();
  }
}

}  // namespace
}  // namespace tavu::svg::test
