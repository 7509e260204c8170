// The exported operations. No exception leaves them: a failure answers the
// neutral result of the operation (0).
#include "native/zlt_braille/zlt_braille.h"

#include "native/zlt_braille/BrailleLog.h"
#include "native/zlt_braille/FontTable.h"

using tavu::zlt_braille::Font;
using tavu::zlt_braille::FontTable;
using tavu::zlt_braille::Glyph;

namespace {

FontTable& fonts() {
  static FontTable table;
  return table;
}

template <typename Body>
auto guarded(Body body) noexcept -> decltype(body()) {
  try {
    return body();
  } catch (...) {
    return decltype(body())();
  }
}

}  // namespace

extern "C" {

int32_t QZFont_nGetFont(const char* path) {
  return guarded([&] {
    const int32_t handle = fonts().add(tavu::zlt_braille::loadFont(path ? path : ""));
    if (handle == 0) tavu::zlt_braille::log("too many fonts open: %s\n", path ? path : "");
    return handle;
  });
}

void QZFont_nDeleteFont(int32_t font) {
  guarded([&] {
    const std::unique_ptr<Font> removed = fonts().remove(font);
    if (!removed) return;
    tavu::zlt_braille::log(" deleting font: %s", removed->path.c_str());
    if (removed->glyphs) tavu::zlt_braille::log("-> done\n");
  });
}

int32_t QZFont_nGetGlyphCount(int32_t font) {
  return guarded([&] { return fonts().readFont(font, [](const Font& f) { return f.count(); }); });
}

int32_t QZFont_nGetGlyph(int32_t font, int32_t code) {
  return guarded([&] {
    return fonts().readFont(font, [&](const Font& f) {
      const int32_t index = f.indexOf(code);
      return FontTable::glyphHandle(font, index < 0 ? FontTable::DEFAULT_GLYPH : index);
    });
  });
}

int32_t QZFont_nGetGlyphAtIndex(int32_t font, int32_t index) {
  return guarded([&] {
    return fonts().readFont(font, [&](const Font& f) {
      return FontTable::glyphHandle(font, index >= 0 && index < f.count() ? index : FontTable::DEFAULT_GLYPH);
    });
  });
}

int32_t QZFont_nGetWidth(int32_t glyph) {
  return guarded([&] { return fonts().readGlyph(glyph, [](const Glyph& g) { return int32_t{g.width}; }); });
}

int32_t QZFont_nGetHeight(int32_t glyph) {
  return guarded([&] { return fonts().readGlyph(glyph, [](const Glyph& g) { return int32_t{g.height}; }); });
}

int32_t QZFont_nGetCode(int32_t glyph) {
  return guarded(
      [&] { return fonts().readGlyph(glyph, [](const Glyph& g) { return int32_t{static_cast<int16_t>(g.code)}; }); });
}

int32_t QZFont_nGetPixel(int32_t glyph, int32_t x, int32_t y) {
  return guarded([&] { return fonts().readGlyph(glyph, [&](const Glyph& g) { return g.pixel(x, y); }); });
}

}  // extern "C"
