#include "tools/qzfont/QzFontFile.h"

#include <algorithm>
#include <stdexcept>

namespace tavu::qzfont {

namespace {

// The header bytes that the reader keeps but does not use, at their
// defaults.
constexpr uint8_t kHeaderKept[] = {5, 8};
constexpr uint8_t kGlyphKept[] = {8, 5, 0};

void put8(std::string& out, unsigned value) { out.push_back(static_cast<char>(value & 0xFF)); }
void put16(std::string& out, unsigned value) {
  put8(out, value >> 8);
  put8(out, value);
}
void put32(std::string& out, uint32_t value) {
  put16(out, value >> 16);
  put16(out, value);
}

bool isDot(const GlyphSource& glyph, int x, int y) {
  if (y >= static_cast<int>(glyph.rows.size())) return false;
  const std::string& row = glyph.rows[static_cast<size_t>(y)];
  return x < static_cast<int>(row.size()) && row[static_cast<size_t>(x)] != '.';
}

// Four pixels a byte, the leftmost in the highest pair; a dot sets the
// lower bit of its pair.
void putBitmap(std::string& out, const GlyphSource& glyph) {
  const int stride = (glyph.width + 3) / 4;
  for (int y = 0; y < glyph.height; ++y) {
    for (int byte = 0; byte < stride; ++byte) {
      unsigned bits = 0;
      for (int i = 0; i < 4; ++i)
        if (isDot(glyph, byte * 4 + i, y)) bits |= 1u << (2 * (3 - i));
      put8(out, bits);
    }
  }
}

}  // namespace

std::string encodeFont(const std::string& name, const std::vector<GlyphSource>& glyphs) {
  if (name.size() > 255) throw std::invalid_argument("a font name has at most 255 bytes");
  if (glyphs.size() > 0xFFFF) throw std::invalid_argument("a font has at most 65535 glyphs");
  uint8_t maxWidth = 0, maxHeight = 0;
  for (const GlyphSource& glyph : glyphs) {
    maxWidth = std::max(maxWidth, glyph.width);
    maxHeight = std::max(maxHeight, glyph.height);
  }
  std::string body;
  put16(body, static_cast<unsigned>(glyphs.size()));
  put8(body, maxHeight);
  put8(body, maxWidth);
  for (uint8_t byte : kHeaderKept) put8(body, byte);
  put8(body, static_cast<unsigned>(name.size()));
  body += name;
  for (const GlyphSource& glyph : glyphs) {
    put16(body, glyph.code);
    put8(body, glyph.height);
    put8(body, glyph.width);
    for (uint8_t byte : kGlyphKept) put8(body, byte);
    putBitmap(body, glyph);
  }
  std::string file = "QZ";
  put16(file, 0);  // two reserved fields
  put16(file, 0);
  put32(file, static_cast<uint32_t>(file.size() + 4 + body.size()));
  return file + body;
}

}  // namespace tavu::qzfont
