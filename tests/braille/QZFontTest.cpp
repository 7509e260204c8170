#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "braille/QZFont.h"
#include "braille/ZltBraille.h"
#include "tests/support/TestFiles.h"
#include "tools/qzfont/QzFontFile.h"

namespace tavu {
namespace {

using qzfont::GlyphSource;

std::vector<std::string> dotsOf(const QZGlyph& glyph) {
  std::vector<std::string> rows;
  for (int32_t y = 0; y < glyph.getHeight(); ++y) {
    std::string row;
    for (int32_t x = 0; x < glyph.getWidth(); ++x) row += glyph.getPixel(x, y) ? 'o' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(QZGlyph, SizesBelowOneBecomeOneAndNoDotIsSet) {
  const QZGlyph glyph(0, -3, 65);
  EXPECT_EQ(glyph.getWidth(), 1);
  EXPECT_EQ(glyph.getHeight(), 1);
  EXPECT_EQ(glyph.getCode(), 65);
  EXPECT_EQ(glyph.getPixel(0, 0), 0);
}

TEST(QZGlyph, PixelsOutsideAreZeroAndCannotBeSet) {
  QZGlyph glyph(3, 2, 0);
  glyph.setPixel(2, 1, 1);
  for (const auto& [x, y] : std::initializer_list<std::pair<int, int>>{{-1, 0}, {3, 0}, {0, -1}, {0, 2}})
    glyph.setPixel(x, y, 1);
  EXPECT_EQ(dotsOf(glyph), (std::vector<std::string>{"...", "..o"}));
  EXPECT_EQ(glyph.getPixel(-1, 0), 0);
  EXPECT_EQ(glyph.getPixel(3, 0), 0);
}

class QZFontTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(zltBraille().load((test::stageFolder() + "/lib/libzlt_braille.so").toStdString(), &error)) << error;
  }
  void SetUp() override { ASSERT_TRUE(folder.isValid()); }

  std::unique_ptr<QZFont> fontOf(const std::vector<GlyphSource>& glyphs) {
    const std::string bytes = qzfont::encodeFont("test", glyphs);
    const QString path = folder.filePath("test.qz");
    test::writeFile(path, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return QZFont::getFont(path);
  }

  QTemporaryDir folder;
};

TEST_F(QZFontTest, CopiesEveryGlyphInFileOrder) {
  const auto font = fontOf({{66, 3, 2, {"o.o", ".o."}}, {65, 2, 3, {"oo", "..", ".o"}}});
  ASSERT_TRUE(font);
  ASSERT_EQ(font->getGlyphs().size(), 2u);
  EXPECT_EQ(font->getGlyphs()[0].getCode(), 66);
  EXPECT_EQ(dotsOf(font->getGlyph(66)), (std::vector<std::string>{"o.o", ".o."}));
  EXPECT_EQ(dotsOf(font->getGlyph(65)), (std::vector<std::string>{"oo", "..", ".o"}));
}

TEST_F(QZFontTest, FirstGlyphOfACodeWins) {
  const auto font = fontOf({{65, 1, 1, {"o"}}, {65, 1, 1, {"."}}});
  EXPECT_EQ(font->getGlyph(65).getPixel(0, 0), 1);
}

struct HollowBox {
  const char* name;
  uint8_t width;
  uint8_t height;
  std::vector<std::string> dots;
};

class QZFontHollowBox : public QZFontTest, public testing::WithParamInterface<HollowBox> {};

// The missing glyph has the size of the first glyph, but none of its dots.
TEST_P(QZFontHollowBox, MissingGlyphIsAHollowBoxOfTheFirstGlyphsSize) {
  const HollowBox& c = GetParam();
  const auto font = fontOf({{65, c.width, c.height, std::vector<std::string>(c.height, ".")}});
  const QZGlyph& missing = font->getGlyph('Z');
  EXPECT_EQ(&missing, &font->getMissingGlyph());
  EXPECT_EQ(missing.getCode(), 0);
  EXPECT_EQ(dotsOf(missing), c.dots);
}

INSTANTIATE_TEST_SUITE_P(Sizes, QZFontHollowBox,
                         testing::Values(HollowBox{"TwoByThreeIsAllBorder", 2, 3, {"oo", "oo", "oo"}},
                                         HollowBox{"FourByFourHasAHole", 4, 4, {"oooo", "o..o", "o..o", "oooo"}},
                                         HollowBox{"ZeroWidthBecomesOneColumn", 0, 2, {"o", "o"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QZFontTest, UnreadableFileGivesAFontWithoutGlyphsAndA5By8Box) {
  const auto font = QZFont::getFont(folder.filePath("missing.qz"));
  ASSERT_TRUE(font);
  EXPECT_TRUE(font->getGlyphs().empty());
  EXPECT_EQ(dotsOf(font->getGlyph('A')),
            (std::vector<std::string>{"ooooo", "o...o", "o...o", "o...o", "o...o", "o...o", "o...o", "ooooo"}));
}

TEST_F(QZFontTest, GlyphOfZeroSizeBecomesOneByOneWithoutDot) {
  const auto font = fontOf({{65, 5, 8, {}}, {66, 0, 0, {}}});
  const QZGlyph& empty = font->getGlyph(66);
  EXPECT_EQ(empty.getWidth(), 1);
  EXPECT_EQ(empty.getHeight(), 1);
  EXPECT_EQ(empty.getPixel(0, 0), 0) << "the library answers 1 for a glyph without bitmap, but nothing is copied";
}

TEST_F(QZFontTest, CodeFFFFIsFoundAsMinusOne) {
  const auto font = fontOf({{0xFFFF, 1, 1, {"o"}}});
  EXPECT_EQ(font->getGlyphs()[0].getCode(), -1);
  EXPECT_EQ(font->getGlyph(-1).getPixel(0, 0), 1);
  EXPECT_EQ(&font->getGlyph(0xFFFF), &font->getMissingGlyph());
}

}  // namespace
}  // namespace tavu
