#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavu::qzfont {

// A glyph to be written: rows[y][x] other than '.' is a raised dot; rows
// and columns missing from rows are empty.
struct GlyphSource {
  uint16_t code = 0;
  uint8_t width = 0;
  uint8_t height = 0;
  std::vector<std::string> rows;
};

// The bytes of a braille font file (".qz") holding the glyphs in order.
// Throws std::invalid_argument for a name over 255 bytes or more than
// 65535 glyphs.
std::string encodeFont(const std::string& name, const std::vector<GlyphSource>& glyphs);

}  // namespace tavu::qzfont
