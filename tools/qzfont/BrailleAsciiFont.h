#pragma once

#include <string>
#include <vector>

#include "tools/qzfont/QzFontFile.h"

namespace tavu::qzfont {

// The six-dot North American Braille ASCII table (characters 32 to 95,
// with 96 to 126 taking the cells of 64 to 94, as Braille ASCII folds the
// lower case onto the upper), one 5 x 8 glyph per character: dots 1-2-3
// down column 0 and 4-5-6 down column 2, at rows 0, 2 and 4.
std::vector<GlyphSource> brailleAsciiGlyphs();

// The default braille font file, lib/qzfonts/Qz6brus.qz.
std::string brailleAsciiFont();

}  // namespace tavu::qzfont
