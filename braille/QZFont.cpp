#include "braille/QZFont.h"

#include <QFile>
#include <algorithm>

#include "braille/ZltBraille.h"
#include "native/zlt_braille/zlt_braille.h"

// The export of zlt_braille named like the function, bound at its first
// call; a failed binding is tried again at the next call.
#define ZLT_BRAILLE(function)                                                                        \
  ([]() -> decltype(&function) {                                                                     \
    static const auto bound = reinterpret_cast<decltype(&function)>(zltBraille().symbol(#function)); \
    return bound;                                                                                    \
  }())

namespace tavu {

std::unique_ptr<QZFont> QZFont::getFont(const QString& path) {
  const int32_t handle = nGetFont(path);
  if (handle == 0) return nullptr;
  std::unique_ptr<QZFont> font;
  try {
    font.reset(new QZFont(handle));
  } catch (const platform::BindingError&) {
    nDeleteFont(handle);
    throw;
  }
  nDeleteFont(handle);
  return font;
}

QZFont::QZFont(int32_t handle)
    : missingGlyph([handle] {
        const int32_t first = nGetGlyphAtIndex(handle, 0);
        return hollowBox(nGetWidth(first), nGetHeight(first));
      }()) {
  const int32_t count = nGetGlyphCount(handle);
  glyphs.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int32_t i = 0; i < count; ++i) glyphs.push_back(copyGlyph(nGetGlyphAtIndex(handle, i)));
}

QZGlyph QZFont::copyGlyph(int32_t native) {
  const int32_t width = nGetWidth(native);
  const int32_t height = nGetHeight(native);
  QZGlyph glyph(width, height, nGetCode(native));
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) glyph.setPixel(x, y, nGetPixel(native, x, y));
  return glyph;
}

QZGlyph QZFont::hollowBox(int32_t width, int32_t height) {
  QZGlyph box(width, height, 0);
  const int32_t right = box.getWidth() - 1;
  const int32_t bottom = box.getHeight() - 1;
  for (int32_t y = 0; y <= bottom; ++y)
    for (int32_t x = 0; x <= right; ++x) box.setPixel(x, y, x == 0 || y == 0 || x == right || y == bottom);
  return box;
}

const QZGlyph& QZFont::getGlyph(int32_t code) const {
  for (const QZGlyph& glyph : glyphs)
    if (glyph.getCode() == code) return glyph;
  return missingGlyph;
}

int32_t QZFont::nGetFont(const QString& path) {
  return ZLT_BRAILLE(QZFont_nGetFont)(QFile::encodeName(path).constData());
}
void QZFont::nDeleteFont(int32_t font) { ZLT_BRAILLE(QZFont_nDeleteFont)(font); }
int32_t QZFont::nGetGlyphCount(int32_t font) { return ZLT_BRAILLE(QZFont_nGetGlyphCount)(font); }
int32_t QZFont::nGetGlyphAtIndex(int32_t font, int32_t index) {
  return ZLT_BRAILLE(QZFont_nGetGlyphAtIndex)(font, index);
}
int32_t QZFont::nGetWidth(int32_t glyph) { return ZLT_BRAILLE(QZFont_nGetWidth)(glyph); }
int32_t QZFont::nGetHeight(int32_t glyph) { return ZLT_BRAILLE(QZFont_nGetHeight)(glyph); }
int32_t QZFont::nGetCode(int32_t glyph) { return ZLT_BRAILLE(QZFont_nGetCode)(glyph); }
int32_t QZFont::nGetPixel(int32_t glyph, int32_t x, int32_t y) { return ZLT_BRAILLE(QZFont_nGetPixel)(glyph, x, y); }

}  // namespace tavu
