#include "svg/DocumentLoader.h"
#include "svg/GraphicsTreeBuilder.h"
#include "tests/svg/SvgTestSupport.h"

#include <QBuffer>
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

struct Shown {
  std::shared_ptr<BridgeContext> context;
  std::unique_ptr<RootGraphicsNode> tree;
  QSizeF documentSize;
};

// Builds a document shown in an area of the given size (empty: its own).
Shown buildShown(const QByteArray& svg, const QSizeF& area = QSizeF()) {
  const auto loaded = DocumentLoader::parse(svg, QUrl::fromLocalFile(QStringLiteral("/drawing.svg")));
  EXPECT_TRUE(loaded.ok()) << loaded.error.toStdString();
  if (!loaded.ok()) return {};
  Shown shown;
  shown.context = std::make_shared<BridgeContext>(loaded.document, loaded.url, std::make_shared<RecordingUserAgent>());
  shown.context->setViewportSize(area);
  GraphicsTreeBuilder builder(*shown.context);
  shown.tree = builder.build();
  shown.documentSize = builder.documentSize();
  return shown;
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

const char* const BLACK_TO_WHITE =
    "<linearGradient id='g'><stop offset='0' stop-color='black'/><stop offset='1' stop-color='white'/>"
    "</linearGradient>";

TEST(RenderingTest, ContextPaintLiesOnTheContextElementsBox) {
  // One gradient across the use's content, not one in each rect.
  expectColors(QByteArray(BLACK_TO_WHITE) +
                   "<g id='pair'><rect width='50' height='100' fill='context-fill'/>"
                   "<rect width='50' height='100' fill='context-fill' transform='translate(50 0)'/>"
                   "</g><use href='#pair' fill='url(#g)'/>",
               {{{2, 50}, Qt::black}, {{45, 50}, QColor(115, 115, 115)}, {{95, 50}, Qt::white}});
  // A marker right of its path's box takes the end of the path's gradient.
  expectColors(QByteArray(BLACK_TO_WHITE) +
                   "<marker id='m' markerUnits='userSpaceOnUse' markerWidth='10' markerHeight='10'>"
                   "<rect width='10' height='10' fill='context-fill'/></marker>"
                   "<path d='M10 10 H90 V90 H10 Z' fill='url(#g)' marker-mid='url(#m)'/>",
               {{{95, 15}, Qt::white}, {{50, 50}, QColor(128, 128, 128)}});
}

TEST(RenderingTest, TheClipPropertyInsetsAnImageFromEachSide) {
  QImage blue(4, 4, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  blue.save(&buffer, "PNG");
  const QByteArray green = svgDocument("<rect width='100' height='100' fill='green'/>");
  // rect(top, right, bottom, left); a value that is not four offsets shows the whole image.
  expectColors("<image width='50' height='50' preserveAspectRatio='none' clip='rect(10, 20, 30, auto)' "
               "xlink:href='data:image/png;base64," + png.toBase64() + "'/>"
               "<image x='50' y='50' width='50' height='50' clip='rect(10px 10px 10px 10px)' "
               "xlink:href='data:image/svg+xml;base64," + green.toBase64() + "'/>"
               "<image x='50' width='50' height='50' clip='rect(10, 10)' "
               "xlink:href='data:image/svg+xml;base64," + green.toBase64() + "'/>",
               {{{5, 15}, Qt::blue}, {{5, 5}, Qt::white}, {{40, 15}, Qt::white}, {{5, 25}, Qt::white},
                {{75, 75}, QColor(0, 128, 0)}, {{55, 75}, Qt::white}, {{75, 95}, Qt::white},
                {{52, 2}, QColor(0, 128, 0)}});
}

TEST(RenderingTest, ContextPaintOnTextLiesOnTheContextElementsBox) {
  // A block glyph in the right half takes the middle of the use's gradient,
  // not the dark start of one laid on the text alone; its underline too.
  expectColors(QByteArray(BLACK_TO_WHITE) +
                   "<g id='t'><rect width='100' height='100' fill='context-fill'/>"
                   "<text x='50' y='60' font-family='DejaVu Sans' font-size='40' fill='context-fill' "
                   "stroke='context-fill' text-decoration='underline'>\u2588</text></g>"
                   "<use href='#t' fill='url(#g)'/>",
               {{{53, 50}, QColor(135, 135, 135)}, {{53, 64}, QColor(135, 135, 135)}});
}

TEST(RenderingTest, AMitreWithinItsLimitReachesItsTip) {
  // A join of 46 degrees: its mitre is 2.5 times the stroke width, its tip at x 7.3.
  const std::pair<const char*, Probe> cases[] = {
      {"", {{10, 50}, Qt::black}},
      {"stroke-miterlimit='2'", {{10, 50}, Qt::white}},
      {"stroke-miterlimit='2'", {{19, 50}, Qt::black}},
      // Clipped at half the limit times the width from the corner (x 20).
      {"stroke-miterlimit='2' stroke-linejoin='miter-clip'", {{12, 50}, Qt::black}},
      {"stroke-miterlimit='2' stroke-linejoin='miter-clip'", {{6, 50}, Qt::white}},
  };
  for (const auto& [attributes, probe] : cases)
    expectColors(QByteArray("<path d='M 90 20 L 20 50 L 90 80' fill='none' stroke='black' stroke-width='10' ") +
                     attributes + "/>",
                 {probe});
}

TEST(RenderingTest, AClipPathShapeFunctionClipsToItsOutline) {
  // The stroke box of a rect from 20 to 80 with a stroke of 20: a circle of radius 40 at the centre.
  expectColors("<rect x='20' y='20' width='60' height='60' fill='black' stroke='black' stroke-width='20' "
               "clip-path='circle() stroke-box'/>"
               "<g clip-path='circle(10px at 80% 50%)'><rect width='100' height='100' fill='blue'/></g>",
               {{{50, 12}, Qt::black}, {{14, 14}, Qt::white}, {{80, 50}, Qt::blue}, {{95, 50}, Qt::white}});
}

TEST(RenderingTest, ASubpathWithoutLengthGetsItsCaps) {
  const auto dot = [](const char* cap, const char* d) {
    return QByteArray("<path d='") + d + "' stroke='black' stroke-width='20' stroke-linecap='" + cap + "'/>";
  };
  expectColors(dot("round", "M 50 50 L 50 50"), {{{50, 50}, Qt::black}, {{50, 42}, Qt::black}, {{58, 58}, Qt::white}});
  expectColors(dot("square", "M 50 50 L 50 50"), {{{50, 50}, Qt::black}, {{58, 58}, Qt::black}, {{50, 62}, Qt::white}});
  expectColors(dot("butt", "M 50 50 L 50 50"), {{{50, 50}, Qt::white}});
  // Each subpath apart; one with length keeps its own caps.
  expectColors(dot("round", "M 20 20 L 20 20 M 80 80 Z M 50 20 L 50 80"),
               {{{20, 20}, Qt::black}, {{80, 80}, Qt::black}, {{50, 85}, Qt::black}, {{20, 80}, Qt::white}});
}

TEST(RenderingTest, AMaskLeavesOutAnOwnMaskThatComesRoundToItself) {
  const QByteArray masks = "<mask id='left' mask='url(#top)'><rect width='50' height='100' fill='white'/></mask>"
                           "<mask id='top' mask='url(#left)'><rect width='100' height='50' fill='white'/></mask>"
                           "<mask id='self' mask='url(#self)'><rect width='100' height='50' fill='white'/></mask>";
  for (const char* used : {"top", "self"})
    expectColors(masks + "<rect width='100' height='100' mask='url(#" + used + ")'/>",
                 {{{25, 25}, Qt::black}, {{75, 25}, Qt::black}, {{25, 75}, Qt::white}});
}

struct DocumentSizeCase {
  const char* root;  // the root's attributes besides its namespace
  const char* content;
  QSizeF expected;
};

TEST(RenderingTest, ARootWithoutAnySizeReachesAsFarAsItsDrawing) {
  const DocumentSizeCase cases[] = {
      {"", "<rect x='10' y='20' width='140' height='60'/>", QSizeF(150, 80)},
      {"", "<rect x='-10' y='-10' width='5' height='5'/>", QSizeF(100, 100)},
      {"", "", QSizeF(100, 100)},
      {"width='50'", "<rect width='140' height='60'/>", QSizeF(50, 100)},
      {"viewBox='0 0 20 10'", "<rect width='140' height='60'/>", QSizeF(20, 10)},
  };
  for (const auto& c : cases) {
    const Shown shown =
        buildShown(QByteArray("<svg xmlns='http://www.w3.org/2000/svg' ") + c.root + ">" + c.content + "</svg>");
    EXPECT_EQ(shown.documentSize, c.expected) << c.root << c.content;
  }
}

TEST(RenderingTest, APatternTileMovedByPartOfAPixelStaysWhereItIs) {
  // Tiles of 10 from x = 0.5, black in their left half: the pixels at 0 and 5 are half covered.
  expectColors("<pattern id='p' patternUnits='userSpaceOnUse' x='0.5' width='10' height='10'>"
               "<rect width='5' height='10'/></pattern><rect width='100' height='100' fill='url(#p)'/>",
               {{{0, 50}, QColor(128, 128, 128)}, {{2, 50}, Qt::black}, {{5, 50}, QColor(128, 128, 128)},
                {{7, 50}, Qt::white}, {{12, 50}, Qt::black}});
}

TEST(RenderingTest, PatternsNamingEachOtherAreCutWhereTheRoundBegins) {
  // a names b, which names a again: a goes without b; b keeps a, which paints nothing.
  expectColors("<pattern id='a' patternUnits='userSpaceOnUse' width='100' height='50'>"
               "<rect width='100' height='50' fill='url(#b)'/></pattern>"
               "<pattern id='b' patternUnits='userSpaceOnUse' width='100' height='50'>"
               "<rect width='100' height='50' fill='url(#a)'/><rect width='50' height='50'/></pattern>"
               "<rect width='100' height='50' fill='url(#a)'/><rect y='50' width='100' height='50' fill='url(#b)'/>",
               {{{25, 25}, Qt::white}, {{25, 75}, Qt::black}, {{75, 75}, Qt::white}});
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
    const Shown shown = buildShown(svgDocument(QByteArray("<rect id='r' width='") + c.length + "' height='1'/>"),
                                   c.shownIn);
    ASSERT_TRUE(shown.context);
    const GraphicsNode* rect = shown.context->graphicsNode(shown.context->elementById(QStringLiteral("r")));
    ASSERT_NE(rect, nullptr);
    EXPECT_DOUBLE_EQ(rect->bounds()->width(), c.expected) << c.length << " in " << c.shownIn.width();
  }
}

}  // namespace
}  // namespace tavu::svg::test
