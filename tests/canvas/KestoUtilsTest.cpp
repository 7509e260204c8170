#include "canvas/KestoUtils.h"
#include "svg/DocumentLoader.h"
#include "tests/canvas/CanvasFixture.h"

#include <gtest/gtest.h>

namespace tavu::test {
namespace {

DomDocument parse(const QByteArray& svg) {
  const auto loaded = svg::DocumentLoader::parse(svg, QUrl::fromLocalFile("/nonexistent/drawing.svg"));
  EXPECT_TRUE(loaded.ok()) << loaded.error.toStdString();
  return loaded.ok() ? *loaded.document : DomDocument();
}

const QByteArray SVG_ROOT = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:o='urn:other'>";

TEST(KestoUtilsViewTransform, MapsTheSourceOntoTheDestination) {
  struct Case {
    bool keepAspect;
    QPointF corner;  // where (200, 100) lands
  } cases[] = {{true, {12, 7.5}}, {false, {12, 10.5}}};
  const QRectF src(0, 0, 200, 100), dst(1, 2, 11, 8.5);
  for (const Case& c : cases) {
    const QTransform t = KestoUtils::getViewTransform(src, dst, c.keepAspect);
    EXPECT_EQ(t.map(QPointF(0, 0)), QPointF(1, 2)) << c.keepAspect;
    const QPointF corner = t.map(QPointF(200, 100));
    EXPECT_NEAR(corner.x(), c.corner.x(), 1e-9) << c.keepAspect;
    EXPECT_NEAR(corner.y(), c.corner.y(), 1e-9) << c.keepAspect;
  }
}

TEST(KestoUtilsTransformedRect, MapsTwoCornersOnly) {
  EXPECT_EQ(KestoUtils::getTransformedRect(QRectF(0, 0, 10, 10), QTransform::fromScale(-1, 1)),
            QRectF(0, 0, -10, 10));
  QTransform quarterTurn;
  quarterTurn.rotate(90);
  const QRectF turned = KestoUtils::getTransformedRect(QRectF(0, 0, 10, 20), quarterTurn);
  EXPECT_NEAR(turned.width(), -20, 1e-9);
  EXPECT_NEAR(turned.height(), 10, 1e-9);
}

TEST(KestoUtilsText, JoinsNonBlankPiecesEachWithABlank) {
  const DomDocument document = parse(SVG_ROOT +
                                      "<text id='t'>Hello<tspan>World</tspan></text>"
                                      "<text id='blank'> \n\t</text>"
                                      "<text id='comment'>a<!-- no --><![CDATA[cdata]]>b</text>"
                                      "<g id='empty'/></svg>");
  EXPECT_EQ(KestoUtils::getText(elementWithId(document, "t")), "Hello World  ");
  EXPECT_EQ(KestoUtils::getText(elementWithId(document, "blank")), "");
  EXPECT_EQ(KestoUtils::getText(elementWithId(document, "comment")), "a b ");
  EXPECT_EQ(KestoUtils::getText(elementWithId(document, "empty")), "");
  DomElement t = elementWithId(document, "t");
  EXPECT_EQ(KestoUtils::getText(t.firstChild()), "Hello");
  EXPECT_EQ(KestoUtils::getText(DomNode(t.attributeNode("id"))), "");
}

TEST(KestoUtilsText, WhiteSpaceTests) {
  EXPECT_TRUE(KestoUtils::isEmptyString(QString()));
  EXPECT_TRUE(KestoUtils::isEmptyString(""));
  EXPECT_TRUE(KestoUtils::isEmptyString(QString::fromUtf16(u" \t\n\u2028\u001C")));
  EXPECT_FALSE(KestoUtils::isEmptyString(QString(QChar(0x00A0))));
  EXPECT_FALSE(KestoUtils::isEmptyString(" x "));
  EXPECT_EQ(KestoUtils::stripSpaces("\t \n"), "");
  EXPECT_EQ(KestoUtils::stripSpaces(""), "");
  EXPECT_EQ(KestoUtils::stripSpaces(QString::fromUtf16(u" \u00A0a b\n")), QString::fromUtf16(u"\u00A0a b"));
}

TEST(KestoUtilsTitles, LastTitleAndDescIgnoringCaseAndNamespace) {
  const DomDocument document = parse(SVG_ROOT +
                                      "<g id='g'><TITLE>first</TITLE><rect/><desc>d</desc><Title>second</Title>"
                                      "<circle/></g></svg>");
  const auto result = KestoUtils::getTitleAndDescription(elementWithId(document, "g"));
  EXPECT_EQ(result.title.text(), "second");
  EXPECT_EQ(result.desc.text(), "d");
  EXPECT_EQ(result.otherElements, 2);
  const auto none = KestoUtils::getTitleAndDescription(elementWithId(document, "g").firstChild().firstChild());
  EXPECT_TRUE(none.title.isNull());
  EXPECT_EQ(none.otherElements, 0);
}

TEST(KestoUtilsTitles, ChildWithTagIsExactInTheSvgNamespace) {
  const DomDocument document = parse(SVG_ROOT +
                                      "<g id='other'><o:title>x</o:title><Title>y</Title><g><title>deep</title></g></g>"
                                      "<g id='svg'><o:title>x</o:title><title>Map</title><title>later</title></g>"
                                      "<g id='empty'><title/></g>"
                                      "<g id='element'><title><tspan>t</tspan></title></g></svg>");
  EXPECT_TRUE(KestoUtils::getChildWithTag(elementWithId(document, "other"), "title").isNull());
  EXPECT_FALSE(KestoUtils::getChildWithTag(elementWithId(document, "other"), "urn:other", "title").isNull());
  EXPECT_EQ(KestoUtils::getChildWithTag(elementWithId(document, "svg"), "title").text(), "Map");
  EXPECT_EQ(KestoUtils::getElementTitle(elementWithId(document, "other")), std::nullopt);
  EXPECT_EQ(KestoUtils::getElementTitle(elementWithId(document, "svg")), "Map");
  EXPECT_EQ(KestoUtils::getElementTitle(elementWithId(document, "empty")), "");
  EXPECT_EQ(KestoUtils::getElementTitle(elementWithId(document, "element")), "");
}

}  // namespace
}  // namespace tavu::test
