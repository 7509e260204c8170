#include "svg/CanvasGraphicsNode.h"
#include "svg/Overlay.h"
#include "svg/SVGCanvas.h"
#include "svg/TextNode.h"
#include "tests/support/DomMarkup.h"
#include "tests/support/TestFiles.h"
#include "tests/svg/SvgTestSupport.h"

#include <QMouseEvent>
#include <QPrinter>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace tavu::svg::test {
namespace {

class RecordingListener : public SVGCanvasListener {
public:
  void documentLoadingStarted(const SVGDocumentLoaderEvent&) override { events.append("loading started"); }
  void documentLoadingCompleted(const SVGDocumentLoaderEvent& e) override {
    events.append("loading completed");
    document = e.document;
  }
  void documentLoadingFailed(const SVGDocumentLoaderEvent& e) override {
    events.append("loading failed");
    message = e.message;
  }
  void gvtBuildStarted(const GVTTreeBuilderEvent& e) override {
    events.append("build started");
    context = e.context.get();
  }
  void gvtBuildCompleted(const GVTTreeBuilderEvent& e) override {
    events.append("build completed");
    tree = e.tree;
  }
  void gvtRenderingStarted(const GVTTreeRendererEvent&) override { events.append("rendering started"); }
  void gvtRenderingCompleted(const GVTTreeRendererEvent&) override { events.append("rendering completed"); }
  QStringList events;
  QString message;
  std::shared_ptr<DomDocument> document;
  BridgeContext* context = nullptr;
  RootGraphicsNode* tree = nullptr;
};

class CornerOverlay : public Overlay {
public:
  void paint(QPainter& painter) override { painter.fillRect(0, 0, 5, 5, Qt::blue); }
};

class SVGCanvasTest : public testing::Test {
protected:
  void SetUp() override {
    agent_ = std::make_shared<RecordingUserAgent>();
    canvas_ = std::make_unique<SVGCanvas>(agent_);
    canvas_->resize(200, 200);
    canvas_->addListener(&listener_);
  }
  QString write(const QByteArray& svg) {
    const QString path = folder_.filePath("drawing.svg");
    tavu::test::writeFile(path, svg);
    return path;
  }
  void loadAndWait(const QString& path, const char* last = "build completed") {
    canvas_->loadSVGDocument(QUrl::fromLocalFile(path));
    ASSERT_TRUE(QTest::qWaitFor([&] { return listener_.events.contains(QString::fromLatin1(last)); }, 10000))
        << listener_.events.join(", ").toStdString();
  }
  QImage grab() { return canvas_->grab().toImage(); }
  const TextNode* textNode(const QString& id) const {
    BridgeContext* context = canvas_->getBridgeContext();
    return dynamic_cast<const TextNode*>(context->graphicsNode(context->elementById(id)));
  }

  QTemporaryDir folder_;
  std::shared_ptr<RecordingUserAgent> agent_;
  RecordingListener listener_;
  std::unique_ptr<SVGCanvas> canvas_;
};

const QByteArray DRAWING = svgDocument(
    "<rect id='r' x='0' y='0' width='50' height='50' fill='#00ff00'/>"
    "<a xlink:href='http://127.0.0.1:9/page'><rect id='link' x='50' y='50' width='50' height='50'/></a>");

TEST_F(SVGCanvasTest, LoadsBuildsAndRendersInOrder) {
  loadAndWait(write(DRAWING));
  ASSERT_NE(canvas_->getGraphicsNode(), nullptr);
  EXPECT_EQ(listener_.tree, canvas_->getGraphicsNode());
  EXPECT_EQ(listener_.context, canvas_->getBridgeContext());
  EXPECT_EQ(canvas_->getSVGDocument(), listener_.document);
  const QImage image = grab();
  EXPECT_EQ(listener_.events, QStringList({"loading started", "loading completed", "build started",
                                           "build completed", "rendering started", "rendering completed"}));
  EXPECT_EQ(image.pixelColor(25, 25), QColor(0, 255, 0));
}

TEST_F(SVGCanvasTest, ReportsAFailedLoadWithItsReason) {
  loadAndWait(write("<svg xmlns='http://www.w3.org/2000/svg'><rect></svg>"), "loading failed");
  EXPECT_TRUE(listener_.message.contains("line")) << listener_.message.toStdString();
  EXPECT_EQ(canvas_->getGraphicsNode(), nullptr);
  EXPECT_FALSE(listener_.events.contains("build started"));
}

TEST_F(SVGCanvasTest, RendersThroughTheRenderingTransformAndPaintsOverlays) {
  loadAndWait(write(DRAWING));
  // The toolkit's own viewBox mapping off, as the program above does it.
  canvas_->getCanvasGraphicsNode()->setViewingTransform(QTransform());
  canvas_->setRenderingTransform(QTransform::fromTranslate(100, 0));
  CornerOverlay overlay;
  canvas_->getOverlays().append(&overlay);
  const QImage image = grab();
  EXPECT_EQ(image.pixelColor(125, 25), QColor(0, 255, 0));
  EXPECT_EQ(image.pixelColor(25, 25), QColor(255, 255, 255));
  EXPECT_EQ(image.pixelColor(2, 2), QColor(0, 0, 255));
}

TEST_F(SVGCanvasTest, RebuildsAfterADomChange) {
  loadAndWait(write(DRAWING));
  DomElement rect = canvas_->getBridgeContext()->elementById(QStringLiteral("r"));
  rect.setAttribute(QStringLiteral("fill"), QStringLiteral("#0000ff"));
  listener_.events.clear();
  canvas_->rebuildGraphicsNode();
  EXPECT_EQ(listener_.events, QStringList({"build started", "build completed"}));
  EXPECT_EQ(grab().pixelColor(25, 25), QColor(0, 0, 255));
  EXPECT_EQ(canvas_->getBridgeContext()->element(canvas_->getBridgeContext()->graphicsNode(rect)), rect);
}

// A paint shows the back buffer again; only a new view or tree renders.
TEST_F(SVGCanvasTest, RepaintsFromTheBackBufferUntilTheViewOrTreeChanges) {
  loadAndWait(write(DRAWING));
  grab();
  const auto renderings = [&] { return listener_.events.count(QStringLiteral("rendering started")); };
  const qsizetype first = renderings();
  ASSERT_GE(first, 1);
  grab();
  canvas_->select({}, {});
  grab();
  EXPECT_EQ(renderings(), first) << "repainting";
  canvas_->setRenderingTransform(canvas_->getRenderingTransform());
  grab();
  EXPECT_EQ(renderings(), first) << "the same view";
  canvas_->setRenderingTransform(QTransform::fromTranslate(10, 0));
  grab();
  EXPECT_EQ(renderings(), first + 1) << "a new view";
  canvas_->rebuildGraphicsNode();
  grab();
  EXPECT_EQ(renderings(), first + 2) << "a new tree";
}

// Holds the build of any drawing with an image at its image until
// released, so that a load can stay in progress while another begins.
class HoldingUserAgent : public RecordingUserAgent {
public:
  void checkLoadExternalResource(const QUrl&, const QUrl&) const override {
    held.release();
    // Bounded only so that a canvas that waits for this build ends too.
    released.tryAcquire(1, 30000);
    finished = true;
  }
  mutable QSemaphore held, released;
  mutable std::atomic<bool> finished{false};
};

// A new load does not wait on the GUI thread for the load it supersedes,
// whose results are then ignored.
TEST_F(SVGCanvasTest, ANewLoadDoesNotWaitForTheOneItSupersedes) {
  auto holding = std::make_shared<HoldingUserAgent>();
  canvas_ = std::make_unique<SVGCanvas>(holding);
  canvas_->addListener(&listener_);
  const QString slow = folder_.filePath("slow.svg");
  tavu::test::writeFile(slow, svgDocument("<image width='10' height='10' href='missing.png'/>"));
  canvas_->loadSVGDocument(QUrl::fromLocalFile(slow));
  ASSERT_TRUE(QTest::qWaitFor([&] { return holding->held.available() > 0; }, 10000));
  loadAndWait(write(DRAWING));
  EXPECT_FALSE(holding->finished) << "the first build was awaited";
  holding->released.release();
  EXPECT_EQ(canvas_->getURI(), QUrl::fromLocalFile(folder_.filePath("drawing.svg")));
  EXPECT_EQ(listener_.events.count(QStringLiteral("build completed")), 1);
}

TEST_F(SVGCanvasTest, ActivatingALinkAsksTheUserAgent) {
  loadAndWait(write(DRAWING));
  canvas_->show();
  QTest::mouseClick(canvas_.get(), Qt::LeftButton, {}, QPoint(75, 75));
  EXPECT_EQ(agent_->links, QStringList({"http://127.0.0.1:9/page"}));
  QTest::mouseClick(canvas_.get(), Qt::LeftButton, {}, QPoint(25, 25));
  EXPECT_EQ(agent_->links.size(), 1);
}

TEST_F(SVGCanvasTest, TheTreePaintsIntoAPrinter) {
  loadAndWait(write(DRAWING));
  const QString pdf = folder_.filePath("page.pdf");
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QPainter painter(&printer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(printer.resolution() / 96.0, printer.resolution() / 96.0);
    canvas_->getGraphicsNode()->paint(painter);
  }
  EXPECT_TRUE(tavu::test::readAll(pdf).startsWith("%PDF"));
}

TEST_F(SVGCanvasTest, ShowsADocumentMadeInMemoryWithoutLoadingIt) {
  auto document = std::make_shared<DomDocument>(tavu::test::parsedDocument(DRAWING));
  canvas_->setSVGDocument(document);
  ASSERT_TRUE(QTest::qWaitFor([&] { return listener_.events.contains("build completed"); }, 10000));
  EXPECT_EQ(listener_.events, QStringList({"build started", "build completed"}));
  EXPECT_EQ(canvas_->getSVGDocument(), document);
  EXPECT_TRUE(canvas_->getURI().isEmpty());
  EXPECT_EQ(grab().pixelColor(25, 25), QColor(0, 255, 0));
}

// Two texts of 20 user units per character cell at most; the canvas shows
// the document 1:1.
const QByteArray TEXTS = svgDocument(
    "<text id='t' x='0' y='40' font-family='DejaVu Sans' font-size='20'>ab<tspan fill='red'>cd</tspan></text>"
    "<text id='u' x='0' y='80' font-family='DejaVu Sans' font-size='20'>xy</text>");

TEST_F(SVGCanvasTest, HighlightsTheCharactersBetweenTwoMarksOfOneTextNode) {
  loadAndWait(write(TEXTS));
  canvas_->getCanvasGraphicsNode()->setViewingTransform(QTransform());
  const TextNode* t = textNode(QStringLiteral("t"));
  const TextNode* u = textNode(QStringLiteral("u"));
  ASSERT_TRUE(t && u);
  const QImage before = grab();
  // From before "b" to after "c", across the run boundary.
  canvas_->select(t->getMarkerForChar(1, true), t->getMarkerForChar(2, false));
  ASSERT_TRUE(canvas_->getTextSelection());
  EXPECT_EQ(canvas_->getTextSelection()->node, t);
  EXPECT_EQ(canvas_->getTextSelection()->begin, 1);
  EXPECT_EQ(canvas_->getTextSelection()->end, 3);
  const QList<QRectF> cells = t->characterCells(0, 4);
  ASSERT_EQ(cells.size(), 4);
  const QImage highlighted = grab();
  const auto blankPointIn = [&](const QRectF& cell) { return QPoint(int(cell.center().x()), int(cell.top()) + 1); };
  EXPECT_EQ(highlighted.pixelColor(blankPointIn(cells[0])), before.pixelColor(blankPointIn(cells[0])));
  EXPECT_NE(highlighted.pixelColor(blankPointIn(cells[1])), before.pixelColor(blankPointIn(cells[1])));
  EXPECT_NE(highlighted.pixelColor(blankPointIn(cells[2])), before.pixelColor(blankPointIn(cells[2])));
  EXPECT_EQ(highlighted.pixelColor(blankPointIn(cells[3])), before.pixelColor(blankPointIn(cells[3])));

  // Marks of two nodes select nothing; nor does a new tree keep a selection.
  canvas_->select(t->getMarkerForChar(0, true), u->getMarkerForChar(1, false));
  EXPECT_FALSE(canvas_->getTextSelection());
  const TextMark start = t->getMarkerForChar(0, true), end = t->getMarkerForChar(0, false);
  canvas_->select(start, end);
  canvas_->rebuildGraphicsNode();
  EXPECT_FALSE(canvas_->getTextSelection());
  // The old node, freed with its tree, is not in the new one.
  canvas_->select(start, end);
  EXPECT_FALSE(canvas_->getTextSelection());
}

// A new tree may hold a node at the address of a freed one: a mark of the
// freed tree still selects nothing there.
TEST_F(SVGCanvasTest, MarksOfAFreedTreeSelectNothingAtAReusedAddress) {
  loadAndWait(write(TEXTS));
  TextMark stale = textNode(QStringLiteral("t"))->getMarkerForChar(0, true);
  canvas_->rebuildGraphicsNode();
  const TextNode* fresh = textNode(QStringLiteral("t"));
  ASSERT_TRUE(fresh);
  stale.node = fresh;
  canvas_->select(stale, fresh->getMarkerForChar(1, false));
  EXPECT_FALSE(canvas_->getTextSelection());
  canvas_->select(fresh->getMarkerForChar(0, true), fresh->getMarkerForChar(1, false));
  EXPECT_TRUE(canvas_->getTextSelection());
}

}  // namespace
}  // namespace tavu::svg::test
