#pragma once

#include <QBrush>
#include <QColor>
#include <QRectF>
#include <QTransform>
#include <memory>
#include <optional>

namespace tavu::svg {

// What fills or strokes a shape: a colour, a gradient or a pattern.
class PaintServer {
public:
  virtual ~PaintServer();
  // The brush for a shape with the given object bounding box, painted with
  // the given opacity through userToDevice; none paints nothing.
  virtual std::optional<QBrush> brush(const QRectF& objectBox, double opacity,
                                      const QTransform& userToDevice) const = 0;
};

class SolidPaint : public PaintServer {
public:
  explicit SolidPaint(const QColor& color) : color_(color) {}
  const QColor& color() const { return color_; }
  std::optional<QBrush> brush(const QRectF& objectBox, double opacity,
                              const QTransform& userToDevice) const override;

private:
  QColor color_;
};

}  // namespace tavu::svg
