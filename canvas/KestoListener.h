#pragma once

#include "canvas/KestoCanvas.h"
#include "svg/SVGCanvasListener.h"

#include <memory>

namespace tavu {

// The canvas's own listener of loading, building and rendering: every
// event is handled as the toolkit's listener handles it, and the building
// of a tree is traced and given the program's text painter.
class KestoCanvas::KestoListener : public svg::SVGCanvasListener {
 public:
  KestoListener(KestoCanvas& canvas, std::unique_ptr<svg::SVGCanvasListener> toolkitListener);

  void documentLoadingStarted(const svg::SVGDocumentLoaderEvent& event) override;
  void documentLoadingCompleted(const svg::SVGDocumentLoaderEvent& event) override;
  void documentLoadingFailed(const svg::SVGDocumentLoaderEvent& event) override;
  void gvtBuildStarted(const svg::GVTTreeBuilderEvent& event) override;
  void gvtBuildCompleted(const svg::GVTTreeBuilderEvent& event) override;
  void gvtBuildFailed(const svg::GVTTreeBuilderEvent& event) override;
  void gvtRenderingStarted(const svg::GVTTreeRendererEvent& event) override;
  void gvtRenderingCompleted(const svg::GVTTreeRendererEvent& event) override;
  void gvtRenderingFailed(const svg::GVTTreeRendererEvent& event) override;

 private:
  KestoCanvas& canvas;
  std::unique_ptr<svg::SVGCanvasListener> toolkitListener;
};

}  // namespace tavu
