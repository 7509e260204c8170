#pragma once

#include <atomic>

#include "svg/StrokingTextPainter.h"

namespace tavu {

// The program's text painter. It paints text as the ordinary painter does,
// except in pattern mode, set while the first page of a print paints: ink
// letters would emboss as unreadable bumps, so each text is cleared to
// white and marked by a small L along the left side and the bottom of its
// box, which tells the reader by touch that text is there.
class KestoTextPainter : public svg::StrokingTextPainter {
 public:
  // Process-wide; read by whatever thread renders text.
  static void setPrintTextAsPattern(bool flag);
  static bool isPrintTextAsPattern();

  void paint(const svg::TextNode& node, QPainter& graphics) const override;

 private:
  // The pattern in device units, on the grid of PrinterPixelSize.
  static void drawTextPattern(QPainter& graphics, const QRectF& box, const QPainterPath& shape);

  static std::atomic<bool> printTextAsPattern;
};

}  // namespace tavu
