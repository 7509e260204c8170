#pragma once

#include "svg/PaintServer.h"

#include <QGradientStops>
#include <optional>

namespace tavu::svg {

// A linear or radial gradient, in user or object-bounding-box units.
class GradientPaint : public PaintServer {
public:
  struct Linear {
    double x1 = 0, y1 = 0, x2 = 1, y2 = 0;
  };
  struct Radial {
    double cx = 0.5, cy = 0.5, r = 0.5, fx = 0.5, fy = 0.5, fr = 0;
  };
  GradientPaint(const Linear& linear, const QGradientStops& stops);
  GradientPaint(const Radial& radial, const QGradientStops& stops);
  void setObjectBoundingBox(bool units) { objectBoundingBox_ = units; }
  void setTransform(const QTransform& transform) { transform_ = transform; }
  void setSpread(QGradient::Spread spread) { spread_ = spread; }

  std::optional<QBrush> brush(const QRectF& objectBox, double opacity,
                              const QTransform& userToDevice) const override;

private:
  std::optional<Linear> linear_;
  std::optional<Radial> radial_;
  QGradientStops stops_;
  bool objectBoundingBox_ = true;
  QTransform transform_;
  QGradient::Spread spread_ = QGradient::PadSpread;
};

}  // namespace tavu::svg
