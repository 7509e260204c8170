#include "tools/qzfont/BrailleAsciiFont.h"

#include <array>

namespace tavu::qzfont {

namespace {

constexpr int kFirst = 32;
constexpr int kLast = 126;
constexpr uint8_t kCellWidth = 5;
constexpr uint8_t kCellHeight = 8;

// The raised dots of the characters 32 to 95, in order.
constexpr std::array<const char*, 64> kBrailleAscii = {
    "",        // space
    "2346",    // !
    "5",       // "
    "3456",    // #
    "1246",    // $
    "146",     // %
    "12346",   // &
    "3",       // '
    "12356",   // (
    "23456",   // )
    "16",      // *
    "346",     // +
    "6",       // ,
    "36",      // -
    "46",      // .
    "34",      // /
    "356",     // 0
    "2",       // 1
    "23",      // 2
    "25",      // 3
    "256",     // 4
    "26",      // 5
    "235",     // 6
    "2356",    // 7
    "236",     // 8
    "35",      // 9
    "156",     // :
    "56",      // ;
    "126",     // <
    "123456",  // =
    "345",     // >
    "1456",    // ?
    "4",       // @
    "1",       // A
    "12",      // B
    "14",      // C
    "145",     // D
    "15",      // E
    "124",     // F
    "1245",    // G
    "125",     // H
    "24",      // I
    "245",     // J
    "13",      // K
    "123",     // L
    "134",     // M
    "1345",    // N
    "135",     // O
    "1234",    // P
    "12345",   // Q
    "1235",    // R
    "234",     // S
    "2345",    // T
    "136",     // U
    "1236",    // V
    "2456",    // W
    "1346",    // X
    "13456",   // Y
    "1356",    // Z
    "246",     // [
    "1256",    // backslash
    "12456",   // ]
    "45",      // ^
    "456",     // _
};

GlyphSource cell(int code, const char* dots) {
  GlyphSource glyph{static_cast<uint16_t>(code), kCellWidth, kCellHeight,
                    std::vector<std::string>(kCellHeight, std::string(kCellWidth, '.'))};
  for (const char* dot = dots; *dot; ++dot) {
    const int number = *dot - '1';  // 0 to 5
    const int column = number < 3 ? 0 : 2;
    const int row = (number % 3) * 2;
    glyph.rows[static_cast<size_t>(row)][static_cast<size_t>(column)] = 'o';
  }
  return glyph;
}

}  // namespace

std::vector<GlyphSource> brailleAsciiGlyphs() {
  std::vector<GlyphSource> glyphs;
  for (int code = kFirst; code <= kLast; ++code) {
    const int folded = code >= 96 ? code - 32 : code;
    glyphs.push_back(cell(code, kBrailleAscii[static_cast<size_t>(folded - kFirst)]));
  }
  return glyphs;
}

std::string brailleAsciiFont() { return encodeFont("North American Braille ASCII, six dots", brailleAsciiGlyphs()); }

}  // namespace tavu::qzfont
