#include "svg/GradientPaint.h"

#include "svg/ClipPath.h"

#include <algorithm>

namespace tavu::svg {

GradientPaint::GradientPaint(const Linear& linear, const QGradientStops& stops)
    : linear_(linear), stops_(stops) {}

GradientPaint::GradientPaint(const Radial& radial, const QGradientStops& stops)
    : radial_(radial), stops_(stops) {}

std::optional<QBrush> GradientPaint::brush(const QRectF& objectBox, double opacity,
                                           const QTransform&) const {
  if (stops_.isEmpty()) return std::nullopt;
  QGradientStops stops = stops_;
  for (auto& stop : stops) stop.second.setAlphaF(float(stop.second.alphaF() * opacity));
  const bool degenerate = stops.size() == 1 || (linear_ && linear_->x1 == linear_->x2 &&
                                                linear_->y1 == linear_->y2) ||
                          (radial_ && radial_->r <= 0);
  if (degenerate) return QBrush(stops.last().second);
  QTransform units;
  if (objectBoundingBox_) {
    if (objectBox.width() <= 0 || objectBox.height() <= 0) return std::nullopt;
    units = boundingBoxTransform(objectBox);
  }
  std::unique_ptr<QGradient> gradient;
  if (linear_) {
    gradient = std::make_unique<QLinearGradient>(linear_->x1, linear_->y1, linear_->x2, linear_->y2);
  } else {
    Radial circles = *radial_;
    // Qt draws nothing when the focal circle is the larger: the same circles
    // swapped, with the stops reversed, paint the same gradient.
    if (circles.fr > circles.r) {
      std::swap(circles.cx, circles.fx);
      std::swap(circles.cy, circles.fy);
      std::swap(circles.r, circles.fr);
      std::reverse(stops.begin(), stops.end());
      for (auto& stop : stops) stop.first = 1 - stop.first;
    }
    gradient = std::make_unique<QRadialGradient>(QPointF(circles.cx, circles.cy), circles.r,
                                                 QPointF(circles.fx, circles.fy), circles.fr);
  }
  gradient->setStops(stops);
  gradient->setSpread(spread_);
  // SVG interpolates colour and alpha apart, not premultiplied.
  gradient->setInterpolationMode(QGradient::ComponentInterpolation);
  QBrush brush(*gradient);
  brush.setTransform(transform_ * units);
  return brush;
}

}  // namespace tavu::svg
