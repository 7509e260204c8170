#pragma once

// The exports of libzlt_braille.so, the reader of braille font files. Fonts
// and glyphs are passed as handles: indexes into the library's tables,
// never pointers. A glyph handle stays valid until its font is deleted.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZLT_BRAILLE_EXPORT __attribute__((visibility("default")))

// Loads the font file at path (UTF-8). Never 0 but when the library has no
// room for another font: a file that cannot be read gives an empty font.
ZLT_BRAILLE_EXPORT int32_t QZFont_nGetFont(const char* path);
// Releases the font and its glyphs.
ZLT_BRAILLE_EXPORT void QZFont_nDeleteFont(int32_t font);
ZLT_BRAILLE_EXPORT int32_t QZFont_nGetGlyphCount(int32_t font);
// The first glyph whose code equals the low 16 bits of code, else the
// font's default glyph.
ZLT_BRAILLE_EXPORT int32_t QZFont_nGetGlyph(int32_t font, int32_t code);
// The glyph at index in file order, else the font's default glyph.
ZLT_BRAILLE_EXPORT int32_t QZFont_nGetGlyphAtIndex(int32_t font, int32_t index);
ZLT_BRAILLE_EXPORT int32_t QZFont_nGetWidth(int32_t glyph);
ZLT_BRAILLE_EXPORT int32_t QZFont_nGetHeight(int32_t glyph);
// The 16-bit code taken as signed: 0xFFFF gives -1.
ZLT_BRAILLE_EXPORT int32_t QZFont_nGetCode(int32_t glyph);
// 1 for a raised dot, else 0; a glyph without bitmap answers 1 everywhere.
ZLT_BRAILLE_EXPORT int32_t QZFont_nGetPixel(int32_t glyph, int32_t x, int32_t y);

#ifdef __cplusplus
}
#endif
