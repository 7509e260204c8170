#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "braille/QZGlyph.h"
#include "platform/NativeLibrary.h"

namespace tavu {

// A braille font in the program's memory: the glyphs of a font file, copied
// out of zlt_braille, whose own font is freed at once. Immutable once made.
class QZFont {
 public:
  // The font of the file at path; none when zlt_braille gives no font. A
  // file that cannot be read gives a font without glyphs. Throws
  // platform::BindingError when an export of zlt_braille cannot be bound.
  static std::unique_ptr<QZFont> getFont(const QString& path);

  // The first glyph of the code in file order, else the missing glyph.
  const QZGlyph& getGlyph(int32_t code) const;
  const std::vector<QZGlyph>& getGlyphs() const { return glyphs; }
  // A hollow box of the size of the first glyph (5 x 8 without glyphs).
  const QZGlyph& getMissingGlyph() const { return missingGlyph; }

 private:
  explicit QZFont(int32_t handle);
  static QZGlyph copyGlyph(int32_t glyph);
  static QZGlyph hollowBox(int32_t width, int32_t height);

  static int32_t nGetFont(const QString& path);
  static void nDeleteFont(int32_t font);
  static int32_t nGetGlyphCount(int32_t font);
  static int32_t nGetGlyphAtIndex(int32_t font, int32_t index);
  static int32_t nGetWidth(int32_t glyph);
  static int32_t nGetHeight(int32_t glyph);
  static int32_t nGetCode(int32_t glyph);
  static int32_t nGetPixel(int32_t glyph, int32_t x, int32_t y);

  std::vector<QZGlyph> glyphs;
  QZGlyph missingGlyph;
};

}  // namespace tavu
