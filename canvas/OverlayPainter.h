#pragma once

#include "canvas/KestoCanvas.h"
#include "svg/Overlay.h"

namespace tavu {

// Draws the selection's outlines and the frame of the screen port, the area
// that corresponds to the sheet, over the drawing.
class KestoCanvas::OverlayPainter : public svg::Overlay {
 public:
  explicit OverlayPainter(KestoCanvas& canvas) : canvas(canvas) {}
  void paint(QPainter& graphics) override;

 private:
  KestoCanvas& canvas;
};

}  // namespace tavu
