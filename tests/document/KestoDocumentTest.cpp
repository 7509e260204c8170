#include "canvas/KestoCanvas.h"
#include "document/KestoDocument.h"
#include "tests/canvas/CanvasFixture.h"
#include "tests/support/CapturedOutput.h"

namespace tavu::test {
namespace {

class KestoDocumentTest : public CanvasFixture {
 protected:
  KestoDocumentTest() : document(*canvas) {}
  // Loads the drawing and hands it to the document, as the main window
  // does once it is shown.
  void open(const QByteArray& svg, const QString& name = QStringLiteral("drawing.svg")) {
    load(svg, name);
    document.setDocument(canvas->getSVGDocument());
  }
  KestoDocument document;
};

TEST_F(KestoDocumentTest, TheTitleIsTheRootsOwnTitle) {
  EXPECT_EQ(document.getDocumentTitle(), "");
  const QByteArray root = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:o='urn:other'>";
  struct Case {
    const char* name;
    QByteArray content;
    std::optional<QString> title;
  } cases[] = {
      {"titled", "<title>Map</title>", "Map"},
      {"empty title", "<title/>", ""},
      {"untitled", "<rect/>", std::nullopt},
      {"nested title", "<g><title>Inner</title></g>", std::nullopt},
      {"other namespace", "<o:title>Other</o:title>", std::nullopt},
      {"several pieces", "<title>Town<!--x-->hall</title>", "Town"},
  };
  for (const Case& c : cases) {
    open(root + c.content + "</svg>", QString::fromLatin1(c.name) + ".svg");
    EXPECT_EQ(document.getDocumentTitle(), c.title) << c.name;
  }
}

TEST_F(KestoDocumentTest, KeepsItsPathAndFlagAndTracesTheNewDocument) {
  EXPECT_EQ(document.getFilePath(), std::nullopt);
  EXPECT_FALSE(document.getModified());
  document.setFilePath(QStringLiteral("/maps/house.svg"));
  document.setModified(true);
  EXPECT_EQ(document.getFilePath(), "/maps/house.svg");
  EXPECT_TRUE(document.getModified());
  CapturedOutput output;
  open(drawing(""));
  EXPECT_EQ(document.getRoot(), canvas->getRootElement());
  EXPECT_TRUE(output.text().contains("KestoDocument[/maps/house.svg].setDocument(<svg>)\n")) << output.text().toStdString();
}

// One document unit is one canvas pixel.
const QByteArray SHAPES = drawing(
    "<rect id='a' x='10' y='10' width='20' height='20'/>"
    "<rect id='b' x='40' y='10' width='20' height='20'/>"
    "<text id='t' x='10' y='60' font-size='10'>Hi</text>"
    "<g id='g'><rect id='c' x='70' y='70' width='10' height='10'/></g>"
    "<path id='flat' d='M 10 90 H 30' fill='black'/>");

class SelectElementsTest : public KestoDocumentTest {
 protected:
  void SetUp() override {
    open(SHAPES);
    showAtZoom(1);
  }
  // The ids of the selection, in its order.
  QStringList select(int x, int y, int width, int height, const QString& tag) {
    document.selectElements(x, y, width, height, tag);
    QStringList ids;
    while (canvas->getSelectionCount() > 0) {
      const DomElement first = canvas->getSelectedElement();
      ids.append(first.attribute("id"));
      canvas->toggleNodeSelection(canvas->getGraphicsNode(first));
    }
    return ids;
  }
};

TEST_F(SelectElementsTest, TakesWhatOverlapsWithPositiveArea) {
  const auto flat = KestoCanvas::getNodeBounds(canvas->getGraphicsNode(element("flat")));
  ASSERT_TRUE(flat && flat->height() == 0 && flat->width() > 0);
  struct Case {
    const char* name;
    QRect rect;
    const char* tag;
    QStringList ids;
  } cases[] = {
      {"everything", {0, 0, 100, 100}, "*", {"a", "b", "t", "c"}},
      {"a click is one pixel", {10, 10, 0, 0}, "*", {"a"}},
      {"a click on the far edge", {30, 10, 0, 0}, "*", {}},
      {"touching both edges", {30, 10, 10, 10}, "*", {}},
      {"overlapping one pixel", {29, 10, 12, 10}, "*", {"a", "b"}},
      {"text only", {0, 0, 100, 100}, "text", {"t"}},
      {"rectangles only", {0, 0, 100, 100}, "rect", {"a", "b", "c"}},
      {"groups never", {0, 0, 100, 100}, "g", {}},
      {"zero-height outline", {0, 85, 100, 10}, "*", {}},
      {"nothing there", {90, 0, 10, 10}, "*", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(select(c.rect.x(), c.rect.y(), c.rect.width(), c.rect.height(), c.tag), c.ids) << c.name;
}

TEST_F(SelectElementsTest, ReplacesTheSelectionAndTracesEachElement) {
  canvas->setSelectedNode(canvas->getGraphicsNode(element("b")));
  CapturedOutput output;
  document.selectElements(5, 5, 10, 10, "*");
  EXPECT_EQ(canvas->getSelectionCount(), 1);
  EXPECT_EQ(canvas->getSelectedElement(), element("a"));
  EXPECT_TRUE(output.text().contains("added gnode: ShapeNode@0x")) << output.text().toStdString();
  EXPECT_TRUE(output.text().contains(", svgnode: <rect id=\"a\">\n")) << output.text().toStdString();
}

TEST_F(SelectElementsTest, TheRectangleIsInCanvasPixels) {
  showAtZoom(2);
  EXPECT_EQ(select(79, 19, 2, 2, "*"), QStringList({"b"}));
}

}  // namespace
}  // namespace tavu::test
