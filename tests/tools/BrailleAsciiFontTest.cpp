#include <gtest/gtest.h>

#include <set>

#include "braille/QZFont.h"
#include "braille/ZltBraille.h"
#include "tests/support/TestFiles.h"
#include "tools/qzfont/BrailleAsciiFont.h"

namespace tavu {
namespace {

QByteArray generated() {
  const std::string font = qzfont::brailleAsciiFont();
  return QByteArray(font.data(), static_cast<qsizetype>(font.size()));
}

TEST(BrailleAsciiFont, CommittedFontIsWhatTheGeneratorMakes) {
  const QByteArray committed = test::readAll(test::sourceFolder() + "/data/lib/qzfonts/Qz6brus.qz");
  EXPECT_EQ(committed, generated()) << "regenerate it: build/tools/make_qz6brus data/lib/qzfonts/Qz6brus.qz";
}

TEST(BrailleAsciiFont, FontIsStagedWithTheProgram) {
  EXPECT_EQ(test::readAll(test::stageFolder() + "/lib/qzfonts/Qz6brus.qz"), generated());
}

// The raised dots of a glyph by their braille numbers, 1-2-3 down the left
// column (x 0) and 4-5-6 down the right (x 2), at rows 0, 2 and 4.
std::string dotNumbers(const QZGlyph& glyph) {
  std::string dots;
  for (int number = 1; number <= 6; ++number) {
    const int x = number <= 3 ? 0 : 2;
    const int y = ((number - 1) % 3) * 2;
    if (glyph.getPixel(x, y)) dots += static_cast<char>('0' + number);
  }
  return dots;
}

int dotCount(const QZGlyph& glyph) {
  int count = 0;
  for (int y = 0; y < glyph.getHeight(); ++y)
    for (int x = 0; x < glyph.getWidth(); ++x) count += glyph.getPixel(x, y);
  return count;
}

class InstalledFont : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(zltBraille().load((test::stageFolder() + "/lib/libzlt_braille.so").toStdString(), &error)) << error;
    font = QZFont::getFont(test::stageFolder() + "/lib/qzfonts/Qz6brus.qz");
  }
  static void TearDownTestSuite() { font.reset(); }
  static inline std::unique_ptr<QZFont> font;
};

TEST_F(InstalledFont, HoldsTheCharacters32To126In5By8Cells) {
  ASSERT_TRUE(font);
  ASSERT_EQ(font->getGlyphs().size(), 95u);
  for (int code = 32; code <= 126; ++code) {
    const QZGlyph& glyph = font->getGlyph(code);
    EXPECT_NE(&glyph, &font->getMissingGlyph()) << code;
    EXPECT_EQ(glyph.getWidth(), 5);
    EXPECT_EQ(glyph.getHeight(), 8);
    EXPECT_EQ(dotCount(glyph), static_cast<int>(dotNumbers(glyph).size())) << "dots only in the six places";
  }
}

TEST_F(InstalledFont, EncodesBrailleAscii) {
  const std::pair<char, const char*> samples[] = {
      {' ', ""},     {'A', "1"},   {'B', "12"},   {'J', "245"},    {'K', "13"},    {'Z', "1356"},
      {'W', "2456"}, {'1', "2"},   {'0', "356"},  {'=', "123456"}, {'#', "3456"},  {',', "6"},
      {'@', "4"},    {'_', "456"}, {'!', "2346"}, {'"', "5"},      {'\\', "1256"}, {'a', "1"},
      {'z', "1356"}, {'`', "4"},   {'~', "45"},   {'{', "246"},    {'|', "1256"},  {'}', "12456"}};
  for (const auto& [character, dots] : samples) EXPECT_EQ(dotNumbers(font->getGlyph(character)), dots) << character;
}

TEST_F(InstalledFont, EveryCellOf32To95IsDistinct) {
  std::set<std::string> cells;
  for (int code = 32; code <= 95; ++code) cells.insert(dotNumbers(font->getGlyph(code)));
  EXPECT_EQ(cells.size(), 64u);
}

}  // namespace
}  // namespace tavu
