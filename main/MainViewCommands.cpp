// The view commands: zoom and pan by the steps of the settings, the fits
// to the window and the zoom rectangle.
#include "canvas/KestoCanvas.h"
#include "main/AccessibleZoomRect.h"
#include "main/Main.h"
#include "main/RegularZoomRect.h"
#include "params/Preferences.h"
#include "util/L.h"
#include "util/StandardStreams.h"

namespace tavu {

namespace {

QRectF resizedAboutCentre(const QRectF& port, double width, double height) {
  return {port.x() + port.width() / 2 - width / 2, port.y() + port.height() / 2 - height / 2, width, height};
}

QRectF zoomedIn(const QRectF& port) {
  const double step = Preferences::ZoomStep.getFloatValue();
  return resizedAboutCentre(port, port.width() / step, port.height() / step);
}

QRectF zoomedOut(const QRectF& port) {
  const double step = Preferences::ZoomStep.getFloatValue();
  return resizedAboutCentre(port, port.width() * step, port.height() * step);
}

// The directions name how the drawing moves on the screen: the view port
// moves the other way.
QRectF pannedBy(const QRectF& port, double dx, double dy) {
  const double step = Preferences::PanStep.getFloatValue();
  return port.translated(port.width() * step * dx, port.height() * step * dy);
}

QRectF pannedLeft(const QRectF& port) { return pannedBy(port, 1, 0); }
QRectF pannedRight(const QRectF& port) { return pannedBy(port, -1, 0); }
QRectF pannedUp(const QRectF& port) { return pannedBy(port, 0, 1); }
QRectF pannedDown(const QRectF& port) { return pannedBy(port, 0, -1); }

}  // namespace

void Main::zoomIn() { stepView("Zooming In", "ZoomInListener.actionPerformed()", zoomedIn); }
void Main::zoomOut() { stepView("Zooming out", "ZoomOutListener.actionPerformed()", zoomedOut); }
void Main::panLeft() { stepView("Panning left", nullptr, pannedLeft); }
void Main::panRight() { stepView("Panning right", nullptr, pannedRight); }
void Main::panUp() { stepView("Panning up", nullptr, pannedUp); }
void Main::panDown() { stepView("Panning down", nullptr, pannedDown); }

void Main::stepView(const char* messageKey, const char* trace, QRectF (*step)(const QRectF&)) {
  setSelectionMode();
  sayAndDisplay(L::get(L::MESSAGE, QString::fromLatin1(messageKey)));
  if (trace) out().println(QString::fromLatin1(trace));
  const QRectF port = step(svgCanvas->getViewPort());
  svgCanvas->setViewPort(port.x(), port.y(), port.width(), port.height());
}

// Before the first drawing is shown there is no view box to fit.
void Main::fitToWindow() {
  sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("Fit to window")));
  if (const std::optional<QRectF>& viewBox = svgCanvas->getViewBox()) svgCanvas->fitToWindow(*viewBox);
}

void Main::fitSelectedToWindow() {
  const std::optional<QRectF> selection = svgCanvas->getSelectionRect();
  if (!selection) {
    sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("Nothing is selected")));
    return;
  }
  sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("Fit selection to window")));
  svgCanvas->fitToWindow(*selection);
}

void Main::zoomRectangle() {
  resetInteractors();
  if (Preferences::AccessibilityMode.getBoolValue())
    zoomRectangleInteractor = std::make_unique<AccessibleZoomRect>(*this);
  else
    zoomRectangleInteractor = std::make_unique<RegularZoomRect>(*this);
  zoomRectangleInteractor->startInteraction();
}

void Main::zoomToRectangle(const QRect& rect) {
  const QTransform toDocument = svgCanvas->getViewBoxTransform_VB().inverted();
  const QPointF p1 = toDocument.map(QPointF(rect.x(), rect.y()));
  const QPointF p2 = toDocument.map(QPointF(double(rect.x()) + rect.width(), double(rect.y()) + rect.height()));
  svgCanvas->fitToWindow(QRectF(p1.x(), p1.y(), p2.x() - p1.x(), p2.y() - p1.y()));
}

}  // namespace tavu
