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
