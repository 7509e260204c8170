#include "canvas/KestoCanvas.h"

#include "canvas/ACanvasUserAgent.h"
#include "canvas/KestoListener.h"
#include "canvas/KestoUserAgent.h"
#include "canvas/KestoUtils.h"
#include "canvas/OverlayPainter.h"
#include "canvas/TraceText.h"
#include "svg/BridgeContext.h"
#include "svg/CanvasGraphicsNode.h"
#include "svg/RootGraphicsNode.h"
#include "svg/StrokingTextPainter.h"
#include "svg/ViewBox.h"
#include "util/StandardStreams.h"

#include <algorithm>
#include <cmath>

namespace tavu {

namespace {

// Finite and invertible: a transform the canvas can render through and
// map touches back with.
bool isSound(const QTransform& t) {
  const double values[] = {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()};
  return std::all_of(std::begin(values), std::end(values), [](double v) { return std::isfinite(v); }) &&
         std::isfinite(t.determinant()) && t.isInvertible();
}

}  // namespace

std::shared_ptr<const svg::TextPainter> KestoCanvas::defaultTextPainter(KestoCanvas&) {
  return std::make_shared<svg::StrokingTextPainter>();
}

KestoCanvas::KestoCanvas(std::shared_ptr<KestoUserAgent> userAgent, TextPainterFactory makeTextPainter,
                         QWidget* parent)
    : SVGCanvas(userAgent, parent),
      kestoUserAgent(std::move(userAgent)),
      makeTextPainter(std::move(makeTextPainter)),
      overlayPainter(std::make_unique<OverlayPainter>(*this)) {
  getOverlays().append(overlayPainter.get());
}

KestoCanvas::~KestoCanvas() { getOverlays().removeAll(overlayPainter.get()); }

std::unique_ptr<svg::CanvasUserAgent> KestoCanvas::createUserAgent() {
  out().println(QStringLiteral("KestoCanvas.createUserAgent()"));
  return std::make_unique<ACanvasUserAgent>(this, kestoUserAgent);
}

std::unique_ptr<svg::SVGCanvasListener> KestoCanvas::createListener() {
  out().println(QStringLiteral("KestoCanvas.createListener()"));
  return std::make_unique<KestoListener>(*this, SVGCanvas::createListener());
}

void KestoCanvas::loadSVGDocument(const QUrl& url) {
  selectedNodes.clear();
  selectedRects.clear();
  SVGCanvas::loadSVGDocument(url);
}

bool KestoCanvas::updateRenderingTransform() {
  if (!getSVGDocument() || !getGraphicsNode()) return false;
  const QTransform before = getRenderingTransform();
  initTransform();
  return getRenderingTransform() != before;
}

void KestoCanvas::setGraphicsNode(std::unique_ptr<svg::RootGraphicsNode> tree,
                                  std::shared_ptr<svg::BridgeContext> context) {
  out().println("KestoCanvas.setGraphicsNode: " + traceText(tree.get()));
  // A tree built again after a change to the DOM keeps the view.
  const bool rebuilt = getBridgeContext() && context && context->document() == getBridgeContext()->document();
  // What the selection and the text chunk point to dies with the old tree.
  selectedNodes.clear();
  selectedRects.clear();
  selectedTextChunk.reset();
  SVGCanvas::setGraphicsNode(std::move(tree), std::move(context));
  svg::CanvasGraphicsNode* canvasNode = getCanvasGraphicsNode();
  if (!canvasNode) return;
  // Document units are the root element's user units from here on.
  canvasNode->setViewingTransform(QTransform());
  if (rebuilt) return;
  readViewBox(getRootElement());
  if (newViewPort) {
    out().println("setting specific viewport: " + traceText(*newViewPort));
    printPort = *newPrintPort;
    viewPort = *newViewPort;
    setSoundRenderingTransform(KestoUtils::getViewTransform(viewPort, getScreenPort(), false));
    newViewPort.reset();
  } else {
    out().println(QStringLiteral("getting viewport from SVG file"));
    fitViewBoxIntoPrintPort();
  }
}

void KestoCanvas::readViewBox(const DomElement& root) {
  const QString attribute = root.attribute(QStringLiteral("viewBox"));
  out().println("viewbox: " + attribute);
  // A viewBox that the toolkit rejects counts as none.
  viewBox = attribute.isEmpty() ? std::nullopt : svg::ViewBox::parse(attribute);
  if (!viewBox) {
    out().println(QStringLiteral("PROBLEM: graphics has no viewbox - using default"));
    viewBox = getNodeBounds(getCanvasGraphicsNode());
  }
  out().println("viewBox: " + traceText(viewBox));
}

void KestoCanvas::fitViewBoxIntoPrintPort() {
  if (!viewBox) {
    out().println("KestoCanvas: the drawing has neither a view box nor bounds; keeping the rendering transform " +
                  traceText(getRenderingTransform()));
    return;
  }
  // Document units to inches, one scale for both axes, then inches to pixels.
  const QTransform toInches = KestoUtils::getViewTransform(*viewBox, printPort, true);
  const QTransform toPixels = KestoUtils::getViewTransform(printPort, getScreenPort(), false);
  setSoundRenderingTransform(toInches * toPixels);
  // The document area that the print port holds, which the screen port
  // shows, beside or below the view box when the aspects differ. Known from
  // the inches alone, so a screen port without area keeps it for later.
  if (isSound(toInches)) viewPort = KestoUtils::getTransformedRect(printPort, toInches.inverted());
}

void KestoCanvas::setSoundRenderingTransform(const QTransform& transform) {
  if (isSound(transform)) {
    setRenderingTransform(transform);
    return;
  }
  out().println("KestoCanvas: the rendering transform " + traceText(transform) + " is not usable; keeping " +
                traceText(getRenderingTransform()));
}

void KestoCanvas::setViewPort(double x, double y, double w, double h) {
  out().println("KestoCanvas.setViewPort(" + traceText(x) + "," + traceText(y) + "," + traceText(w) + "," +
                traceText(h) + ")");
  viewPort = QRectF(x, y, w, h);
  initTransform();
}

QRectF KestoCanvas::getViewPort() const {
  return KestoUtils::getTransformedRect(getScreenPort(), getViewBoxTransform_VB().inverted());
}

void KestoCanvas::fitToWindow(const QRectF& rect) {
  out().println("KestoCanvas.fitToWindow(" + traceText(rect) + ")");
  const QRectF vp = getViewPort();
  out().println("   vport=" + traceText(vp));
  const double sx = rect.width() / vp.width();
  const double sy = rect.height() / vp.height();
  if (sx > sy)
    setViewPort(rect.x(), rect.y(), rect.width(), rect.width() * vp.height() / vp.width());
  else
    setViewPort(rect.x(), rect.y(), rect.height() * vp.width() / vp.height(), rect.height());
}

QRectF KestoCanvas::getScreenPort() const {
  switch (screenPortMode) {
    case SCREENPORT_FIXED: {
      // The sheet's place on the screen, wherever the canvas lies.
      const QRectF onScreen = KestoUtils::getTransformedRect(printPort, calibrationTransform);
      return onScreen.translated(-QPointF(mapToGlobal(QPoint(0, 0))));
    }
    case SCREENPORT_WINDOW: {
      const double W = width(), H = height();
      const double pw = printPort.width(), ph = printPort.height();
      double w, h;
      if (W / H > pw / ph) {
        h = H * IMAGE_SIZE;
        w = pw * (H * IMAGE_SIZE) / ph;
      } else {
        w = W * IMAGE_SIZE;
        h = ph * (W * IMAGE_SIZE) / pw;
      }
      return truncatedRect(QRectF((W - w) / 2, (H - h) / 2, w, h));
    }
    default: return QRectF(0, 0, 100, 100);
  }
}

QRect KestoCanvas::truncatedRect(const QRectF& rect) {
  // Toward zero, not a number as 0, and far beyond any screen clamped.
  const auto truncated = [](double v) {
    constexpr double LIMIT = 1 << 28;
    return std::isnan(v) ? 0 : int(std::clamp(std::trunc(v), -LIMIT, LIMIT));
  };
  return QRect(truncated(rect.x()), truncated(rect.y()), truncated(rect.width()), truncated(rect.height()));
}

void KestoCanvas::setScreenPortMode(int mode) {
  if (mode == screenPortMode) return;
  viewPort = getViewPort();
  screenPortMode = mode;
  initTransform();
}

void KestoCanvas::initTransform() {
  if (!getSVGDocument()) return;
  setSoundRenderingTransform(KestoUtils::getViewTransform(viewPort, getScreenPort(), false));
}

void KestoCanvas::setPrintTransform(const QRectF& viewPort, const QRectF& printPort) {
  this->viewPort = viewPort;
  this->printPort = printPort;
}

void KestoCanvas::setPrintTransformWhenReady(const QRectF& viewPort, const QRectF& printPort) {
  newViewPort = viewPort;
  newPrintPort = printPort;
}

void KestoCanvas::setCalibrationTransform(const QRectF& printRect, const QRectF& screenRect) {
  calibrationTransform = KestoUtils::getViewTransform(printRect, screenRect, false);
}

QTransform KestoCanvas::getViewBoxTransform_VB() const {
  const svg::CanvasGraphicsNode* canvasNode = getCanvasGraphicsNode();
  return canvasNode ? canvasNode->viewingTransform() * getRenderingTransform() : getRenderingTransform();
}

QTransform KestoCanvas::getScreenTransform() const {
  return KestoUtils::getViewTransform(printPort, getScreenPort(), false);
}

QRectF KestoCanvas::getScreenRect(const QRectF& rect) const {
  return KestoUtils::getTransformedRect(rect, getViewBoxTransform_VB());
}

std::shared_ptr<const svg::TextPainter> KestoCanvas::getTextPainter() {
  if (!textPainter) textPainter = makeTextPainter(*this);
  return textPainter;
}

}  // namespace tavu
