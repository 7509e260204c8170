#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavu::zlt_braille {

// One glyph: a bitmap of two bits per pixel, four pixels a byte, the
// leftmost pixel in the highest pair; a pixel is set by the lower bit of
// its pair. Default-constructed it is a font's default glyph: 5 x 8, no
// bitmap.
struct Glyph {
  uint16_t code = 0;
  uint8_t height = 8;
  uint8_t width = 5;
  std::array<uint8_t, 3> kept{8, 5, 0};  // read from the file, not used
  std::vector<uint8_t> bitmap;           // rows from the top; empty: none

  int32_t stride() const { return (width + 3) / 4; }
  // 1 or 0; a glyph without bitmap answers 1 at every coordinate.
  int32_t pixel(int32_t x, int32_t y) const;
};

struct Font {
  int32_t maxHeight = 8;
  int32_t maxWidth = 5;
  std::array<uint8_t, 2> kept{5, 8};  // read from the file, not used
  std::string name;
  std::string path;
  // None until a header has been read: an unreadable file or one of the
  // wrong kind gives a font without glyph table.
  std::optional<std::vector<Glyph>> glyphs;
  Glyph defaultGlyph;

  int32_t count() const { return glyphs ? static_cast<int32_t>(glyphs->size()) : 0; }
  // Index of the first glyph whose code equals the low 16 bits of code;
  // -1 when none does.
  int32_t indexOf(int32_t code) const;
};

// Reads the font file at path, logging each step. Missing bytes of a
// truncated file read as 0; an unreadable file gives an empty font.
std::unique_ptr<Font> loadFont(const std::string& path);

}  // namespace tavu::zlt_braille
