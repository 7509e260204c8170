#include "canvas/KestoListener.h"

#include "canvas/TraceText.h"
#include "svg/BridgeContext.h"
#include "svg/RootGraphicsNode.h"
#include "util/StandardStreams.h"

namespace tavu {

namespace {

const svg::CanvasGraphicsNode* canvasNodeOf(const svg::GVTTreeBuilderEvent& event) {
  return event.tree ? event.tree->canvasNode() : nullptr;
}

}  // namespace

KestoCanvas::KestoListener::KestoListener(KestoCanvas& canvas,
                                          std::unique_ptr<svg::SVGCanvasListener> toolkitListener)
    : canvas(canvas), toolkitListener(std::move(toolkitListener)) {}

void KestoCanvas::KestoListener::documentLoadingStarted(const svg::SVGDocumentLoaderEvent& event) {
  toolkitListener->documentLoadingStarted(event);
}

void KestoCanvas::KestoListener::documentLoadingCompleted(const svg::SVGDocumentLoaderEvent& event) {
  toolkitListener->documentLoadingCompleted(event);
}

void KestoCanvas::KestoListener::documentLoadingFailed(const svg::SVGDocumentLoaderEvent& event) {
  toolkitListener->documentLoadingFailed(event);
}

void KestoCanvas::KestoListener::gvtBuildStarted(const svg::GVTTreeBuilderEvent& event) {
  out().println(QStringLiteral("KestoListener.gvtBuildStarted()"));
  // Every text of the tree about to be built is laid out by this painter.
  if (event.context) event.context->setTextPainter(canvas.getTextPainter());
  out().println("cgn: " + traceText(canvasNodeOf(event)));
  toolkitListener->gvtBuildStarted(event);
}

void KestoCanvas::KestoListener::gvtBuildCompleted(const svg::GVTTreeBuilderEvent& event) {
  out().println(QStringLiteral("KestoListener.gvtBuildCompleted()"));
  toolkitListener->gvtBuildCompleted(event);
  // Pointer events reach the program through the main window's listeners.
  out().println(QStringLiteral("KestoCanvas.initMouseListeners()"));
  out().println("root: " + traceText(canvas.getCanvasGraphicsNode()));
}

void KestoCanvas::KestoListener::gvtBuildFailed(const svg::GVTTreeBuilderEvent& event) {
  toolkitListener->gvtBuildFailed(event);
}

void KestoCanvas::KestoListener::gvtRenderingStarted(const svg::GVTTreeRendererEvent& event) {
  toolkitListener->gvtRenderingStarted(event);
}

void KestoCanvas::KestoListener::gvtRenderingCompleted(const svg::GVTTreeRendererEvent& event) {
  toolkitListener->gvtRenderingCompleted(event);
}

void KestoCanvas::KestoListener::gvtRenderingFailed(const svg::GVTTreeRendererEvent& event) {
  toolkitListener->gvtRenderingFailed(event);
}

}  // namespace tavu
