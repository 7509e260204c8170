#pragma once

#include <QPainter>

namespace tavu::svg {

// Paints over the drawing, in canvas pixels, after every paint of it.
class Overlay {
public:
  virtual ~Overlay() = default;
  virtual void paint(QPainter& painter) = 0;
};

}  // namespace tavu::svg
