#pragma once

#include <cstdint>
#include <vector>

namespace tavu {

// One glyph of a braille font: a bitmap of dots, 0 for none and 1 for a
// raised dot.
class QZGlyph {
 public:
  // A width or height below 1 becomes 1; no dot is set.
  QZGlyph(int32_t width, int32_t height, int32_t code);

  // Ignored outside the glyph.
  void setPixel(int32_t x, int32_t y, int32_t value);
  // 0 outside the glyph.
  int32_t getPixel(int32_t x, int32_t y) const;
  int32_t getWidth() const { return width; }
  int32_t getHeight() const { return height; }
  int32_t getCode() const { return code; }

 private:
  bool contains(int32_t x, int32_t y) const { return x >= 0 && x < width && y >= 0 && y < height; }

  int32_t width;
  int32_t height;
  int32_t code;
  std::vector<uint8_t> data;  // the dot at (x, y) is data[x + y * width]
};

}  // namespace tavu
