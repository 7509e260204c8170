#include "canvas/KestoCanvas.h"
#include "svg/TextNode.h"
#include "tests/canvas/CanvasFixture.h"
#include "tests/support/CapturedOutput.h"

namespace tavu::test {
namespace {

using HitTestTest = CanvasFixture;
using Nodes = QList<svg::GraphicsNode*>;

TEST_F(HitTestTest, TheTopmostNodeComesFirst) {
  load(drawing("<rect id='first' x='10' y='10' width='40' height='40'/>"
               "<rect id='second' x='30' y='30' width='40' height='40'/>"));
  showAtZoom(1);
  EXPECT_EQ(canvas->getNodesAt(QPointF(40, 40), 1), Nodes({node("second"), node("first")}));
  EXPECT_EQ(canvas->getNodesAt(QPointF(15, 15), 1), Nodes({node("first")}));
  EXPECT_EQ(canvas->getNodesAt(QPointF(90, 90), 1), Nodes());
}

// A vertical line of stroke width 1 at x = 50 in document units, and a
// press 3 units (at zoom 2: 2.5 units) to its right: the square of side
// PointerSize pixels reaches it or not.
TEST_F(HitTestTest, PointerSizeIsMeasuredInPixelsWhateverTheScale) {
  const QByteArray line = "<line id='line' x1='50' y1='10' x2='50' y2='90' stroke='black' stroke-width='1'/>";
  const QByteArray scaled =
      "<g transform='scale(2)'><line id='line' x1='25' y1='5' x2='25' y2='45' stroke='black' "
      "stroke-width='0.5'/></g>";
  struct Case {
    const char* name;
    QByteArray content;
    double zoom;
    QPointF press;  // canvas pixels
    int pointerSize;
    bool found;
  } cases[] = {
      {"zoom 1, wide pointer", line, 1, {53, 50}, 10, true},
      {"zoom 1, narrow pointer", line, 1, {53, 50}, 4, false},
      {"zoom 2, wide pointer", line, 2, {105, 100}, 10, true},
      {"zoom 2, narrow pointer", line, 2, {105, 100}, 6, false},
      {"scaled group, wide pointer", scaled, 1, {53, 50}, 10, true},
      {"scaled group, narrow pointer", scaled, 1, {53, 50}, 4, false},
  };
  for (const Case& c : cases) {
    load(drawing(c.content), QString::fromLatin1(c.name) + ".svg");
    showAtZoom(c.zoom);
    const Nodes found = canvas->getNodesAt(c.press, c.pointerSize);
    EXPECT_EQ(found, c.found ? Nodes({node("line")}) : Nodes()) << c.name;
  }
}

// The walk skips groups whose painted area is out of reach: what counts is
// everything they paint, a wide stroke beyond the geometry included.
TEST_F(HitTestTest, GroupsOutOfReachAreSkippedButTheirStrokesCount) {
  load(drawing("<g id='near'><rect id='thick' x='40' y='40' width='20' height='20' fill='none' "
               "stroke='black' stroke-width='20'/></g>"
               "<g id='far' transform='translate(80 80)'><rect id='small' width='5' height='5'/></g>"));
  showAtZoom(1);
  EXPECT_EQ(canvas->getNodesAt(QPointF(33, 50), 1), Nodes({node("thick")}));
  EXPECT_EQ(canvas->getNodesAt(QPointF(27, 50), 1), Nodes());
  EXPECT_EQ(canvas->getNodesAt(QPointF(82, 82), 1), Nodes({node("small")}));
}

// A square of side 20 turned by 45 degrees about (50, 50), its right corner
// at x = 64.14, and a pointer of 10 pixels, whose square reaches half its
// diagonal (7.07) once turned into the square's space.
TEST_F(HitTestTest, ATurnedSquareIsFoundBesideItsCorner) {
  load(drawing("<rect id='square' x='-10' y='-10' width='20' height='20' "
               "transform='translate(50 50) rotate(45)'/>"));
  showAtZoom(1);
  EXPECT_EQ(canvas->getNodesAt(QPointF(70.14, 50), 10), Nodes({node("square")}));
  EXPECT_EQ(canvas->getNodesAt(QPointF(72.14, 50), 10), Nodes());
}

const QByteArray TWO_RUNS = drawing("<text id='t' x='5' y='50' font-size='16'>Hello<tspan>World</tspan></text>");

const svg::TextNode& textNode(svg::GraphicsNode* node) {
  const auto* text = dynamic_cast<const svg::TextNode*>(node);
  EXPECT_NE(text, nullptr);
  return *text;
}

TEST_F(HitTestTest, APressOnTheSecondRunSelectsItWithTheFirstRunsLengthAsOffset) {
  load(TWO_RUNS);
  showAtZoom(1);
  const auto& runs = textNode(node("t")).textRuns();
  ASSERT_EQ(runs.size(), 2u);
  ASSERT_EQ(runs[1].characters().text(), "World");
  CapturedOutput output;
  EXPECT_EQ(canvas->getNodesAt(runs[1].layout().bounds()->center(), 10), Nodes({node("t")}));
  const ATextChunk* chunk = canvas->getSelectedTextChunk();
  ASSERT_NE(chunk, nullptr);
  EXPECT_EQ(chunk->getSelectedText(), "World");
  EXPECT_EQ(chunk->getSelectedACI(), &runs[1].characters());
  EXPECT_EQ(chunk->getSelectionOffset(), 5);
  EXPECT_TRUE(output.text().contains("\ntext: World\n")) << output.text().toStdString();

  canvas->getNodesAt(runs[0].layout().bounds()->center(), 10);
  ASSERT_NE(canvas->getSelectedTextChunk(), nullptr);
  EXPECT_EQ(canvas->getSelectedTextChunk()->getSelectionOffset(), 0);
}

TEST_F(HitTestTest, TextCountsAtTheExactPointOnly) {
  load(TWO_RUNS);
  showAtZoom(1);
  const QRectF box = *textNode(node("t")).textRuns()[1].layout().bounds();
  EXPECT_EQ(canvas->getNodesAt(QPointF(box.right() + 3, box.center().y()), 10), Nodes());
  EXPECT_EQ(canvas->getSelectedTextChunk(), nullptr);
}

// The chunk is that of the topmost text, the one the caller speaks, not
// that of a text painted below it.
TEST_F(HitTestTest, OfTwoTextsUnderThePointTheTopmostGivesTheChunk) {
  load(drawing("<text id='lower' x='5' y='50' font-size='16'>Lower</text>"
               "<text id='upper' x='5' y='50' font-size='16'>Upper</text>"));
  showAtZoom(1);
  const QPointF press = textNode(node("upper")).textRuns()[0].layout().bounds()->center();
  EXPECT_EQ(canvas->getNodesAt(press, 10), Nodes({node("upper"), node("lower")}));
  ASSERT_NE(canvas->getSelectedTextChunk(), nullptr);
  EXPECT_EQ(canvas->getSelectedTextChunk()->getSelectedText(), "Upper");
  EXPECT_EQ(canvas->getSelectedTextChunk()->getSelectedACI(), &textNode(node("upper")).textRuns()[0].characters());
}

TEST_F(HitTestTest, ContentOfAUseBelongsToTheUseElement) {
  load(drawing("<defs><rect id='proto' width='20' height='20'/></defs>"
               "<use id='copy' href='#proto' x='40' y='40'/>"));
  showAtZoom(1);
  const Nodes found = canvas->getNodesAt(QPointF(50, 50), 1);
  ASSERT_EQ(found.size(), 1);
  EXPECT_EQ(canvas->getElement(found.front()), element("copy"));
}

TEST(HitTestWithoutDocument, FindsNothing) {
  RecordingStatus status;
  KestoCanvas canvas(std::make_shared<KestoUserAgent>(status));
  EXPECT_EQ(canvas.getNodesAt(QPointF(10, 10), 10), Nodes());
  EXPECT_TRUE(canvas.getElement(nullptr).isNull());
  EXPECT_TRUE(canvas.getRootElement().isNull());
  EXPECT_EQ(canvas.getGraphicsNode(DomElement()), nullptr);
}

}  // namespace
}  // namespace tavu::test
