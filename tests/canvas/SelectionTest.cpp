#include "canvas/KestoCanvas.h"
#include "tests/canvas/CanvasFixture.h"

#include <QTest>

namespace tavu::test {
namespace {

// Counts the canvas's paints.
class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

const QByteArray THREE = drawing(
    "<rect id='a' x='10' y='10' width='20' height='20' fill='#cccccc'/>"
    "<rect id='b' x='40' y='10' width='20' height='20' fill='#cccccc'/>"
    "<rect id='c' x='70' y='10' width='20' height='20' fill='#cccccc'/>"
    "<g id='empty'/>"
    "<g transform='translate(5 5) scale(2)'><rect id='scaled' x='1' y='30' width='2' height='3'/></g>"
    "<rect id='turned' x='0' y='0' width='10' height='10' transform='translate(50 70) rotate(45)'/>");

class SelectionTest : public CanvasFixture {
 protected:
  void SetUp() override {
    load(THREE);
    showAtZoom(1);
    canvas->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
    canvas->installEventFilter(&counter);
  }
  // Paints waiting for the event loop are done.
  int paintsAfter() {
    counter.paints = 0;
    QTest::qWait(50);
    return counter.paints;
  }
  bool outlined(int x, int y) { return canvas->grab().toImage().pixelColor(x, y) == QColor(Qt::black); }
  PaintCounter counter;
};

TEST_F(SelectionTest, OutlinesAreInDocumentUnits) {
  EXPECT_EQ(KestoCanvas::getNodeBounds(node("a")), QRectF(10, 10, 20, 20));
  EXPECT_EQ(KestoCanvas::getNodeBounds(node("scaled")), QRectF(7, 65, 4, 6));
  const QRectF turned = *KestoCanvas::getNodeBounds(node("turned"));
  EXPECT_NEAR(turned.left(), 50 - 10 / std::sqrt(2.0), 1e-5);
  EXPECT_NEAR(turned.width(), 20 / std::sqrt(2.0), 1e-5);
  EXPECT_EQ(KestoCanvas::getNodeBounds(node("empty")), std::nullopt);
  EXPECT_EQ(KestoCanvas::getNodeBounds(nullptr), std::nullopt);
}

TEST_F(SelectionTest, AddingASelectedNodeChangesNothing) {
  canvas->setSelectedNode(node("a"));
  canvas->addNodeToSelection(node("b"));
  EXPECT_GT(paintsAfter(), 0);
  canvas->addNodeToSelection(node("a"));
  EXPECT_EQ(paintsAfter(), 0);
  EXPECT_EQ(canvas->getSelectionCount(), 2);
  EXPECT_EQ(canvas->getSelectedElement(), element("a"));
}

TEST_F(SelectionTest, TogglingTheMiddleNodeKeepsTheOthersWithTheirOutlines) {
  for (const char* id : {"a", "b", "c"}) canvas->addNodeToSelection(node(id));
  EXPECT_TRUE(outlined(40, 20));
  canvas->toggleNodeSelection(node("b"));
  EXPECT_EQ(canvas->getSelectionCount(), 2);
  EXPECT_EQ(canvas->getSelectionRect(), QRectF(10, 10, 80, 20));
  EXPECT_TRUE(outlined(10, 20));
  EXPECT_FALSE(outlined(40, 20));
  EXPECT_TRUE(outlined(70, 20));
  canvas->toggleNodeSelection(node("b"));
  EXPECT_EQ(canvas->getSelectionCount(), 3);
  EXPECT_TRUE(outlined(40, 20));
}

TEST_F(SelectionTest, OutlinesFollowTheView) {
  canvas->setSelectedNode(node("a"));
  canvas->setViewPort(0, 0, 50, 50);
  EXPECT_TRUE(outlined(20, 40));
  EXPECT_FALSE(outlined(10, 20));
}

TEST_F(SelectionTest, NodesWithoutBoundsAreSelectedButNotOutlined) {
  canvas->setSelectedNode(node("empty"));
  EXPECT_EQ(canvas->getSelectionCount(), 1);
  EXPECT_EQ(canvas->getSelectionRect(), std::nullopt);
  canvas->addNodeToSelection(node("c"));
  EXPECT_EQ(canvas->getSelectionRect(), QRectF(70, 10, 20, 20));
}

TEST_F(SelectionTest, ElementsSelectTheirNodesAndOtherNodesAreIgnored) {
  canvas->setSelectedElement(element("b"));
  EXPECT_EQ(canvas->getSelectedElement(), element("b"));
  canvas->setSelectedElement(element("b").attributeNode("id"));
  canvas->setSelectedElement(DomNode());
  EXPECT_EQ(canvas->getSelectedElement(), element("b"));
  canvas->clearSelection();
  EXPECT_EQ(canvas->getSelectionCount(), 0);
  EXPECT_TRUE(canvas->getSelectedElement().isNull());
  EXPECT_FALSE(outlined(40, 20));
}

TEST_F(SelectionTest, LoadingAnotherDrawingEmptiesTheSelection) {
  canvas->setSelectedNode(node("a"));
  canvas->getNodesAt(QPointF(15, 15), 1);
  load(THREE, "other.svg");
  EXPECT_EQ(canvas->getSelectionCount(), 0);
  EXPECT_EQ(canvas->getSelectedTextChunk(), nullptr);
}

}  // namespace
}  // namespace tavu::test
