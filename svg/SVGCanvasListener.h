#pragma once

#include "svg/CanvasEvents.h"

namespace tavu::svg {

// Hears a canvas load, build and render. Every call arrives on the GUI
// thread; the canvas's own listener (SVGCanvas::createListener) does the
// canvas's part of each step and may be subclassed.
class SVGCanvasListener {
public:
  virtual ~SVGCanvasListener() = default;

  virtual void documentLoadingStarted(const SVGDocumentLoaderEvent&) {}
  virtual void documentLoadingCompleted(const SVGDocumentLoaderEvent&) {}
  virtual void documentLoadingFailed(const SVGDocumentLoaderEvent&) {}
  virtual void gvtBuildStarted(const GVTTreeBuilderEvent&) {}
  virtual void gvtBuildCompleted(const GVTTreeBuilderEvent&) {}
  virtual void gvtBuildFailed(const GVTTreeBuilderEvent&) {}
  virtual void gvtRenderingStarted(const GVTTreeRendererEvent&) {}
  virtual void gvtRenderingCompleted(const GVTTreeRendererEvent&) {}
  virtual void gvtRenderingFailed(const GVTTreeRendererEvent&) {}
};

}  // namespace tavu::svg
