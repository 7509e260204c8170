#include "braille/QZGlyph.h"

#include <algorithm>

namespace tavu {

QZGlyph::QZGlyph(int32_t width, int32_t height, int32_t code)
    : width(std::max(width, 1)),
      height(std::max(height, 1)),
      code(code),
      data(static_cast<size_t>(this->width) * static_cast<size_t>(this->height), 0) {}

void QZGlyph::setPixel(int32_t x, int32_t y, int32_t value) {
  if (contains(x, y))
    data[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width)] = static_cast<uint8_t>(value);
}

int32_t QZGlyph::getPixel(int32_t x, int32_t y) const {
  return contains(x, y) ? data[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width)] : 0;
}

}  // namespace tavu
