#include "canvas/KestoCanvas.h"
#include "canvas/KestoUtils.h"
#include "canvas/TraceText.h"
#include "svg/BridgeContext.h"
#include "svg/CanvasGraphicsNode.h"
#include "svg/StrokingTextPainter.h"
#include "svg/TextNode.h"
#include "tests/canvas/CanvasFixture.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/TestFiles.h"

#include <QTest>
#include <cmath>

namespace tavu::test {
namespace {

void expectNear(const QRectF& actual, const QRectF& expected, double tolerance = 1e-6) {
  EXPECT_NEAR(actual.x(), expected.x(), tolerance);
  EXPECT_NEAR(actual.y(), expected.y(), tolerance);
  EXPECT_NEAR(actual.width(), expected.width(), tolerance);
  EXPECT_NEAR(actual.height(), expected.height(), tolerance);
}

bool isFinite(const QTransform& t) {
  for (double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
    if (!std::isfinite(v)) return false;
  return true;
}

const QByteArray WIDE = "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='100' viewBox='0 0 200 100'>"
                        "<rect id='r' width='200' height='100' fill='#00ff00'/></svg>";

using KestoCanvasTest = CanvasFixture;

TEST_F(KestoCanvasTest, FitToWindowScreenPortKeepsThePrintPortsAspect) {
  struct Case {
    QSize canvas;
    QRectF screenPort;
  } cases[] = {{{1000, 500}, {179, 2, 640, 495}}, {{500, 1000}, {2, 308, 495, 382}}};
  for (const Case& c : cases) {
    canvas->resize(c.canvas);
    EXPECT_EQ(canvas->getScreenPort(), c.screenPort) << c.canvas.width() << "x" << c.canvas.height();
  }
}

TEST_F(KestoCanvasTest, FixedScreenPortKeepsItsPlaceOnTheScreen) {
  canvas->setGeometry(8, 30, 1000, 500);
  canvas->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
  ASSERT_EQ(canvas->mapToGlobal(QPoint(0, 0)), QPoint(8, 30));
  canvas->setCalibrationTransform(QRectF(0, 0, 11, 8.5), QRectF(100, 50, 800, 618));
  canvas->setScreenPortMode(KestoCanvas::SCREENPORT_FIXED);
  expectNear(canvas->getScreenPort(), QRectF(92, 20, 800, 618));
}

TEST_F(KestoCanvasTest, OtherModesGiveTheDefaultScreenPort) {
  for (int mode : {0, 1, 4}) {
    canvas->setScreenPortMode(mode);
    EXPECT_EQ(canvas->getScreenPort(), QRectF(0, 0, 100, 100)) << mode;
  }
}

TEST_F(KestoCanvasTest, BeforeADocumentTheTransformStaysTheToolkits) {
  EXPECT_FALSE(canvas->updateRenderingTransform());
  canvas->setViewPort(0, 0, 10, 10);
  EXPECT_TRUE(canvas->getRenderingTransform().isIdentity());
  EXPECT_EQ(canvas->getViewBoxTransform_VB(), canvas->getRenderingTransform());
  EXPECT_FALSE(canvas->getViewBox());
}

// The view box, 200 x 100, is scaled by 11 / 200 into the print port's
// width; the screen port then also shows the print port's lower part.
TEST_F(KestoCanvasTest, TheViewBoxIsFittedIntoThePrintPort) {
  CapturedOutput output;
  load(WIDE);
  EXPECT_EQ(canvas->getViewBox(), QRectF(0, 0, 200, 100));
  EXPECT_TRUE(canvas->getCanvasGraphicsNode()->viewingTransform().isIdentity());
  const QTransform toCanvas = canvas->getViewBoxTransform_VB();
  EXPECT_EQ(toCanvas, canvas->getRenderingTransform());
  EXPECT_NEAR(toCanvas.map(QPointF(0, 0)).x(), 179, 1e-9);
  EXPECT_NEAR(toCanvas.map(QPointF(0, 0)).y(), 2, 1e-9);
  EXPECT_NEAR(toCanvas.map(QPointF(200, 100)).x(), 179 + 640, 1e-9);
  EXPECT_NEAR(toCanvas.map(QPointF(200, 100)).y(), 2 + 495 * 5.5 / 8.5, 1e-9);
  expectNear(canvas->getViewPort(), QRectF(0, 0, 200, 8.5 / 0.055));
  expectNear(canvas->getScreenRect(QRectF(0, 0, 200, 100)), QRectF(179, 2, 640, 495 * 5.5 / 8.5));
  expectNear(KestoUtils::getTransformedRect(QRectF(0, 0, 11, 8.5), canvas->getScreenTransform()),
             QRectF(179, 2, 640, 495));
  EXPECT_TRUE(output.text().contains("viewbox: 0 0 200 100\nviewBox: [x=0,y=0,w=200,h=100]\n"
                                     "getting viewport from SVG file\n"))
      << output.text().toStdString();

  // The drawing fills the upper part of the screen port, framed in black.
  const QImage image = canvas->grab().toImage();
  EXPECT_EQ(image.pixelColor(500, 150), QColor(0, 255, 0));
  EXPECT_EQ(image.pixelColor(500, 400), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(179, 420), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(178, 420), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(819, 420), QColor(Qt::black));
}

TEST_F(KestoCanvasTest, ADrawingWithoutViewBoxIsKnownByItsBounds) {
  CapturedOutput output;
  load("<svg xmlns='http://www.w3.org/2000/svg'><rect x='10' y='20' width='30' height='40'/></svg>");
  EXPECT_EQ(canvas->getViewBox(), QRectF(10, 20, 30, 40));
  EXPECT_TRUE(output.text().contains("PROBLEM: graphics has no viewbox - using default\n"));
}

TEST_F(KestoCanvasTest, APendingViewPortServesTheNextDocumentOnly) {
  CapturedOutput output;
  canvas->setPrintTransformWhenReady(QRectF(20, 10, 100, 50), QRectF(1, 1, 8, 2));
  load(WIDE);
  EXPECT_TRUE(output.text().contains("setting specific viewport: [x=20,y=10,w=100,h=50]"));
  expectNear(canvas->getViewPort(), QRectF(20, 10, 100, 50));
  // The new print port's aspect, 4:1, is the screen port's.
  EXPECT_EQ(canvas->getScreenPort(), QRectF(5, 126, 990, 247));
  // The next one is fitted into the print port that stays.
  load(WIDE, "again.svg");
  expectNear(canvas->getViewPort(), QRectF(0, 0, 400, 100));
}

TEST_F(KestoCanvasTest, FitToWindowKeepsTheViewPortsAspect) {
  load(WIDE);
  canvas->setViewPort(0, 0, 100, 50);
  expectNear(canvas->getViewPort(), QRectF(0, 0, 100, 50));
  canvas->fitToWindow(QRectF(10, 10, 20, 20));
  expectNear(canvas->getViewPort(), QRectF(10, 10, 40, 20));
  canvas->fitToWindow(QRectF(10, 10, 40, 2));
  expectNear(canvas->getViewPort(), QRectF(10, 10, 40, 20));
}

TEST_F(KestoCanvasTest, AnotherScreenPortModeShowsTheSameDocumentArea) {
  load(WIDE);
  const QTransform before = canvas->getRenderingTransform();
  const QRectF shown = canvas->getViewPort();
  canvas->setScreenPortMode(KestoCanvas::SCREENPORT_WINDOW);
  EXPECT_EQ(canvas->getRenderingTransform(), before);
  canvas->setScreenPortMode(0);
  EXPECT_NE(canvas->getRenderingTransform(), before);
  expectNear(canvas->getViewPort(), shown);
  expectNear(canvas->getScreenRect(shown), QRectF(0, 0, 100, 100));
}

TEST_F(KestoCanvasTest, ResizingFitsTheViewPortIntoTheNewScreenPort) {
  load(WIDE);
  canvas->setViewPort(0, 0, 100, 50);
  canvas->resize(500, 1000);
  EXPECT_TRUE(canvas->updateRenderingTransform());
  expectNear(canvas->getScreenRect(QRectF(0, 0, 100, 50)), QRectF(2, 308, 495, 382));
}

// A form field filled in rebuilds the tree of the same document.
TEST_F(KestoCanvasTest, ATreeBuiltAgainKeepsTheViewButNotTheSelection) {
  load(WIDE);
  canvas->setViewPort(10, 10, 50, 50);
  canvas->setSelectedNode(node("r"));
  canvas->getNodesAt(canvas->getViewBoxTransform_VB().map(QPointF(20, 20)), 1);
  svg::GraphicsNode* before = node("r");
  canvas->rebuildGraphicsNode();
  EXPECT_NE(node("r"), before);
  expectNear(canvas->getViewPort(), QRectF(10, 10, 50, 50));
  EXPECT_TRUE(canvas->getCanvasGraphicsNode()->viewingTransform().isIdentity());
  EXPECT_EQ(canvas->getSelectionCount(), 0);
  EXPECT_EQ(canvas->getSelectedTextChunk(), nullptr);
}

// Each of these would divide by a zero width or height: the rendering
// transform keeps its last sound value, the canvas says so, and touches
// still find what is drawn.
TEST_F(KestoCanvasTest, NothingOfZeroSizeReachesTheRenderingTransform) {
  struct Case {
    const char* name;
    std::function<void(KestoCanvas&)> act;
  } cases[] = {
      {"zero-size rectangle fitted", [](KestoCanvas& c) { c.fitToWindow(QRectF(10, 10, 0, 0)); }},
      {"zero-size view port", [](KestoCanvas& c) { c.setViewPort(5, 5, 0, 0); }},
      {"zero-size print port",
       [](KestoCanvas& c) {
         c.setPrintTransform(c.getViewPort(), QRectF(0, 0, 0, 0));
         c.initTransform();
       }},
      {"zero-size canvas",
       [](KestoCanvas& c) {
         c.resize(0, 0);
         c.initTransform();
       }},
  };
  for (const Case& c : cases) {
    canvas = std::make_unique<KestoCanvas>(agent);
    canvas->resize(1000, 500);
    canvas->addListener(&events);
    load(WIDE);
    const QTransform sound = canvas->getRenderingTransform();
    CapturedOutput output;
    c.act(*canvas);
    EXPECT_EQ(canvas->getRenderingTransform(), sound) << c.name;
    EXPECT_TRUE(output.text().contains("is not usable; keeping " + traceText(sound))) << c.name;
    EXPECT_EQ(canvas->getNodesAt(sound.map(QPointF(100, 50)), 1), QList<svg::GraphicsNode*>{node("r")}) << c.name;
  }
}

TEST_F(KestoCanvasTest, ADocumentInstalledOnAZeroSizeCanvasIsFittedOnceTheCanvasHasASize) {
  canvas->resize(0, 0);
  CapturedOutput output;
  load(WIDE);
  EXPECT_TRUE(output.text().contains("is not usable; keeping")) << output.text().toStdString();
  EXPECT_TRUE(canvas->getRenderingTransform().isIdentity());
  canvas->resize(1000, 500);
  canvas->updateRenderingTransform();
  expectNear(canvas->getScreenRect(QRectF(0, 0, 200, 100)), QRectF(179, 2, 640, 495 * 5.5 / 8.5));
}

TEST_F(KestoCanvasTest, ADrawingOfZeroSizeKeepsTheLastSoundTransform) {
  struct Case {
    const char* name;
    QByteArray svg;
    std::optional<QRectF> viewBox;
  } cases[] = {
      {"zero-size view box, nothing drawn",
       "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 0 0'/>", std::nullopt},
      {"no view box, nothing drawn", "<svg xmlns='http://www.w3.org/2000/svg'><g/></svg>", std::nullopt},
      {"unreadable view box, drawn bounds",
       "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 x'><rect x='10' y='10' width='20' height='10'/></svg>",
       QRectF(10, 10, 20, 10)},
  };
  for (const Case& c : cases) {
    load(WIDE);
    const QRectF shown = canvas->getScreenRect(QRectF(0, 0, 200, 100));
    CapturedOutput output;
    load(c.svg, QString::fromLatin1(c.name) + ".svg");
    EXPECT_EQ(canvas->getViewBox(), c.viewBox) << c.name;
    EXPECT_TRUE(isFinite(canvas->getRenderingTransform())) << c.name;
    if (c.viewBox) {
      expectNear(canvas->getScreenRect(*c.viewBox), QRectF(179, 2, 640, 495 * 5.5 / 8.5));
    } else {
      // The last document's view stays.
      expectNear(canvas->getScreenRect(QRectF(0, 0, 200, 100)), shown);
      EXPECT_TRUE(output.text().contains("keeping the rendering transform")) << c.name;
    }
  }
}

// A painter that is the toolkit's own, known by its address.
class ProgramTextPainter : public svg::StrokingTextPainter {};

TEST(KestoCanvasListener, BuildsEveryTextWithTheProgramsPainterAndTracesTheBuild) {
  int made = 0;
  RecordingStatus status;
  KestoCanvas canvas(std::make_shared<KestoUserAgent>(status), [&](KestoCanvas&) {
    ++made;
    return std::make_shared<ProgramTextPainter>();
  });
  CanvasEvents events;
  canvas.addListener(&events);
  QTemporaryDir folder;
  CapturedOutput output;
  for (const char* name : {"first.svg", "second.svg"}) {
    writeFile(folder.filePath(name), drawing("<text id='t' x='10' y='50'>Hello</text>"));
    const qsizetype before = events.events.size();
    canvas.loadSVGDocument(QUrl::fromLocalFile(folder.filePath(name)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.events.mid(before).contains("build completed"); }, 10000));
  }
  EXPECT_EQ(made, 1);
  const auto painter = canvas.getTextPainter();
  EXPECT_EQ(canvas.getBridgeContext()->textPainter(), painter);
  const auto* text = dynamic_cast<const svg::TextNode*>(
      canvas.getGraphicsNode(canvas.getBridgeContext()->elementById("t")));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(&text->textPainter(), painter.get());
  const QString root = traceText(canvas.getCanvasGraphicsNode());
  EXPECT_TRUE(root.startsWith("CanvasGraphicsNode@0x")) << root.toStdString();
  const QStringList lines = output.text().split('\n');
  QStringList expected = {"KestoCanvas.createUserAgent()", "KestoCanvas.createListener()",
                          "KestoListener.gvtBuildStarted()", "cgn: none", "KestoListener.gvtBuildCompleted()",
                          "getting viewport from SVG file", "KestoCanvas.initMouseListeners()", "root: " + root};
  qsizetype at = 0;
  for (const QString& line : expected) {
    at = lines.indexOf(line, at);
    ASSERT_GE(at, 0) << line.toStdString() << " missing or out of order in\n" << output.text().toStdString();
  }
  canvas.removeListener(&events);
}

}  // namespace
}  // namespace tavu::test
