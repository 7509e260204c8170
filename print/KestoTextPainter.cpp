#include "print/KestoTextPainter.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "params/Preferences.h"
#include "svg/TextNode.h"

namespace tavu {

std::atomic<bool> KestoTextPainter::printTextAsPattern{false};

void KestoTextPainter::setPrintTextAsPattern(bool flag) { printTextAsPattern = flag; }

bool KestoTextPainter::isPrintTextAsPattern() { return printTextAsPattern; }

void KestoTextPainter::paint(const svg::TextNode& node, QPainter& graphics) const {
  if (!printTextAsPattern) {
    StrokingTextPainter::paint(node, graphics);
    return;
  }
  const QTransform kept = graphics.worldTransform();
  const QPainterPath shape = kept.map(node.outline());
  graphics.setWorldTransform(QTransform());
  drawTextPattern(graphics, shape.boundingRect(), shape);
  graphics.setWorldTransform(kept);
}

void KestoTextPainter::drawTextPattern(QPainter& graphics, const QRectF& box, const QPainterPath& shape) {
  // A setting below one unit would divide by zero.
  const double p = std::max(Preferences::PrinterPixelSize.getIntValue(), 1);
  const double x0 = std::trunc(box.x() / p) * p, y0 = std::trunc(box.y() / p) * p;
  const double nx = std::trunc(box.width() / p), ny = std::trunc(box.height() / p);
  graphics.fillPath(shape, QColor(255, 255, 255));
  const QColor black(0, 0, 0);
  QPen stroke(black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  stroke.setMiterLimit(10);
  graphics.setPen(stroke);
  graphics.setBrush(black);
  graphics.fillRect(QRectF(x0, y0 + ny * p, nx * p, p), black);
  graphics.fillRect(QRectF(x0, y0, p, ny * p), black);
}

}  // namespace tavu
