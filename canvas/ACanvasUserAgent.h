#pragma once

#include "canvas/KestoCanvas.h"
#include "svg/CanvasUserAgent.h"

namespace tavu {

// The canvas's user agent: answers as the program's user agent does, but a
// document never changes the pointer's shape and its elements are not
// handled.
class KestoCanvas::ACanvasUserAgent : public svg::CanvasUserAgent {
 public:
  using CanvasUserAgent::CanvasUserAgent;
  void setSVGCursor(const QCursor&) override {}
  void handleElement(const DomElement&, const QString&) override {}
};

}  // namespace tavu
