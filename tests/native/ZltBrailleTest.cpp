// libzlt_braille.so as the program meets it: loaded by full path from the
// stage folder, every export bound by name.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <string>

#include "native/zlt_braille/zlt_braille.h"
#include "platform/LogFile.h"
#include "platform/NativeLibrary.h"
#include "tests/support/TestFiles.h"
#include "tools/qzfont/QzFontFile.h"

namespace tavu {
namespace {

using qzfont::GlyphSource;

struct Exports {
  decltype(&QZFont_nGetFont) getFont;
  decltype(&QZFont_nDeleteFont) deleteFont;
  decltype(&QZFont_nGetGlyphCount) glyphCount;
  decltype(&QZFont_nGetGlyph) glyph;
  decltype(&QZFont_nGetGlyphAtIndex) glyphAt;
  decltype(&QZFont_nGetWidth) width;
  decltype(&QZFont_nGetHeight) height;
  decltype(&QZFont_nGetCode) code;
  decltype(&QZFont_nGetPixel) pixel;
};

template <typename Function>
Function bind(const platform::NativeLibrary& library, const char* name) {
  return reinterpret_cast<Function>(library.symbol(name));
}

const Exports& zlt() {
  static const Exports exports = [] {
    static platform::NativeLibrary library;
    std::string error;
    const std::string path = (test::stageFolder() + "/lib/libzlt_braille.so").toStdString();
    if (!library.load(path, &error)) throw std::runtime_error(error);
    return Exports{
        bind<decltype(&QZFont_nGetFont)>(library, "QZFont_nGetFont"),
        bind<decltype(&QZFont_nDeleteFont)>(library, "QZFont_nDeleteFont"),
        bind<decltype(&QZFont_nGetGlyphCount)>(library, "QZFont_nGetGlyphCount"),
        bind<decltype(&QZFont_nGetGlyph)>(library, "QZFont_nGetGlyph"),
        bind<decltype(&QZFont_nGetGlyphAtIndex)>(library, "QZFont_nGetGlyphAtIndex"),
        bind<decltype(&QZFont_nGetWidth)>(library, "QZFont_nGetWidth"),
        bind<decltype(&QZFont_nGetHeight)>(library, "QZFont_nGetHeight"),
        bind<decltype(&QZFont_nGetCode)>(library, "QZFont_nGetCode"),
        bind<decltype(&QZFont_nGetPixel)>(library, "QZFont_nGetPixel"),
    };
  }();
  return exports;
}

GlyphSource box(uint16_t code, uint8_t width, uint8_t height) {
  return GlyphSource{code, width, height, std::vector<std::string>(height, std::string(width, 'o'))};
}

// The dots of a glyph as rows of 'o' and '.'.
std::vector<std::string> dotsOf(int32_t glyph) {
  std::vector<std::string> rows;
  for (int32_t y = 0; y < zlt().height(glyph); ++y) {
    std::string row;
    for (int32_t x = 0; x < zlt().width(glyph); ++x) row += zlt().pixel(glyph, x, y) ? 'o' : '.';
    rows.push_back(row);
  }
  return rows;
}

class ZltBraille : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    QFile::remove(logPath());
  }
  void TearDown() override {
    for (int32_t font : loaded) zlt().deleteFont(font);
  }
  static QString logPath() { return QString::fromStdString(platform::logFilePath("NorvaneTAVUCreator.log")); }
  static QString log() { return QString::fromUtf8(test::readAll(logPath())); }
  QString path(const QString& name) const { return folder.filePath(name); }

  // Writes bytes to a file and loads it; the font is deleted after the test.
  int32_t load(const std::string& bytes, const QString& name = "font.qz") {
    test::writeFile(path(name), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return loadPath(path(name));
  }
  int32_t loadPath(const QString& file) {
    const int32_t font = zlt().getFont(QFile::encodeName(file).constData());
    EXPECT_NE(font, 0);
    loaded.push_back(font);
    return font;
  }
  void expectDefaultGlyph(int32_t glyph) {
    EXPECT_NE(glyph, 0);
    EXPECT_EQ(zlt().width(glyph), 5);
    EXPECT_EQ(zlt().height(glyph), 8);
    EXPECT_EQ(zlt().code(glyph), 0);
    for (const auto& [x, y] : std::initializer_list<std::pair<int, int>>{{0, 0}, {4, 7}, {-1, 0}, {5, 8}, {100, -100}})
      EXPECT_EQ(zlt().pixel(glyph, x, y), 1) << x << "," << y;
  }

  QTemporaryDir folder;
  std::vector<int32_t> loaded;
};

TEST_F(ZltBraille, HeaderWithoutGlyphsGivesTheDefaultGlyphForEveryCode) {
  const int32_t font = load(qzfont::encodeFont("empty", {}));
  EXPECT_EQ(zlt().glyphCount(font), 0);
  for (int32_t code : {0, 65, -1, 0x10041}) expectDefaultGlyph(zlt().glyph(font, code));
  expectDefaultGlyph(zlt().glyphAt(font, 0));
}

TEST_F(ZltBraille, MissingFileGivesAnEmptyFontAndLogsWhy) {
  const QString missing = path("missing.qz");
  const int32_t font = loadPath(missing);
  EXPECT_EQ(zlt().glyphCount(font), 0);
  expectDefaultGlyph(zlt().glyph(font, 65));
  const QString p = missing;
  EXPECT_EQ(log(), " Opening fnt file: " + p + "\n short name: " + p + "\nopening QZ file: " + p +
                       "\ncan't open file \"" + p + "\"\n error: 2\n");
  zlt().deleteFont(font);
  loaded.clear();
  EXPECT_TRUE(log().endsWith(" deleting font: " + p)) << "an empty font has no glyph table";
}

TEST_F(ZltBraille, WrongMagicGivesAnEmptyFont) {
  std::string bytes = qzfont::encodeFont("x", {box(65, 5, 8)});
  bytes[1] = 'X';
  const int32_t font = load(bytes);
  EXPECT_EQ(zlt().glyphCount(font), 0);
  expectDefaultGlyph(zlt().glyph(font, 65));
  EXPECT_TRUE(log().endsWith("file opened\nwrong header in " + path("font.qz") + " \n"));
}

TEST_F(ZltBraille, LogsEveryStepOfALoadAndTheDelete) {
  const std::string bytes = qzfont::encodeFont("Six dots", {box(65, 5, 8)});
  const int32_t font = load(bytes);
  const QString p = path("font.qz");
  zlt().deleteFont(font);
  loaded.clear();
  EXPECT_EQ(log(), " Opening fnt file: " + p + "\n short name: " + p + "\nopening QZ file: " + p +
                       "\nfile opened\nfile size: " + QString::number(bytes.size()) +
                       "\nnum glyphs: 1\nmaxHeight: 8\nmaxWidth: 5\nname: Six dots\nsymbols read: 1\n"
                       " deleting font: " +
                       p + "-> done\n");
}

TEST_F(ZltBraille, LongLogLinesAreCutAndKeepTheirLineEnd) {
  const QString longPath =
      path(QString(300, u'a') + "/" + QString(300, u'b') + "/" + QString(300, u'c') + "/" + QString(300, u'd') + ".qz");
  loadPath(longPath);
  const QStringList lines = log().split(u'\n');
  ASSERT_GE(lines.size(), 6);
  EXPECT_EQ(lines.at(0).size(), 1023);
  EXPECT_TRUE(lines.at(0).startsWith(" Opening fnt file: "));
  EXPECT_TRUE(lines.at(1).startsWith(" short name: "));
}

TEST_F(ZltBraille, PixelsAreTheLowerBitsOfTwoBitPairs) {
  // One glyph 5 x 1 of code 'A': pairs 10 01 11 00 | 01 11 01 11.
  const std::string bytes = std::string("QZ\0\0\0\0\0\0\0\x1A\0\x01\x01\x05\x05\x08\x00", 17) +
                            std::string("\0A\x01\x05\x08\x05\x00", 7) + "\x9C\x77";
  const int32_t glyph = zlt().glyph(load(bytes), 'A');
  EXPECT_EQ(dotsOf(glyph), std::vector<std::string>{".oo.o"});
  EXPECT_EQ(zlt().pixel(glyph, 5, 0), 0) << "pixels of the second byte past the width are ignored";
  EXPECT_EQ(zlt().pixel(glyph, -1, 0), 0);
  EXPECT_EQ(zlt().pixel(glyph, 0, 1), 0);
  EXPECT_EQ(zlt().pixel(glyph, 1, -1), 0);
}

TEST_F(ZltBraille, FirstOfTwoGlyphsWithTheSameCodeWins) {
  const int32_t font = load(qzfont::encodeFont("dup", {box(66, 2, 2), box(65, 3, 3), box(65, 4, 4)}));
  EXPECT_EQ(zlt().glyphCount(font), 3);
  EXPECT_EQ(zlt().width(zlt().glyph(font, 65)), 3);
  EXPECT_EQ(zlt().width(zlt().glyph(font, 65 + 65536)), 3) << "only the low 16 bits of a code count";
  EXPECT_EQ(zlt().width(zlt().glyphAt(font, 2)), 4);
}

TEST_F(ZltBraille, CodeFFFFIsMinusOneAndFoundByEither) {
  const int32_t font = load(qzfont::encodeFont("high", {box(0x7FFF, 1, 1), box(0xFFFF, 2, 2), box(0x8000, 3, 3)}));
  EXPECT_EQ(zlt().code(zlt().glyphAt(font, 0)), 32767);
  EXPECT_EQ(zlt().code(zlt().glyphAt(font, 1)), -1);
  EXPECT_EQ(zlt().code(zlt().glyphAt(font, 2)), -32768);
  EXPECT_EQ(zlt().width(zlt().glyph(font, 0xFFFF)), 2);
  EXPECT_EQ(zlt().width(zlt().glyph(font, -1)), 2);
}

TEST_F(ZltBraille, NameOf255BytesIsReadWhole) {
  const std::string name(255, 'n');
  const int32_t font = load(qzfont::encodeFont(name, {box(65, 5, 8)}));
  EXPECT_TRUE(log().contains("\nname: " + QString::fromStdString(name) + "\n"));
  const int32_t glyph = zlt().glyphAt(font, 0);
  EXPECT_EQ(zlt().code(glyph), 65) << "the glyph record follows the whole name";
  EXPECT_EQ(dotsOf(glyph), box(65, 5, 8).rows);
}

TEST_F(ZltBraille, IndexesOutsideTheTableGiveTheDefaultGlyph) {
  const int32_t font = load(qzfont::encodeFont("one", {box(65, 2, 2)}));
  expectDefaultGlyph(zlt().glyphAt(font, -1));
  expectDefaultGlyph(zlt().glyphAt(font, 1));
  expectDefaultGlyph(zlt().glyph(font, 66));
}

// Every cut of a two-glyph file loads: the bytes present are kept, the
// missing ones read as 0, nothing is read beyond the file.
TEST_F(ZltBraille, TruncatedFileAtEveryLengthReadsMissingBytesAsZero) {
  const std::string whole = qzfont::encodeFont("cut", {box(65, 5, 8), box(66, 8, 3)});
  const size_t secondGlyph = whole.size() - (7 + 3 * 2);
  for (size_t length = 0; length <= whole.size(); ++length) {
    const int32_t font = load(whole.substr(0, length), QString("cut%1.qz").arg(length));
    ASSERT_EQ(zlt().glyphCount(font), length < 12 ? 0 : 2) << length;
    if (length < secondGlyph) continue;
    EXPECT_EQ(dotsOf(zlt().glyphAt(font, 0)), box(65, 5, 8).rows) << length;
    if (length < secondGlyph + 7) continue;
    // Two bytes a row, four dots a byte.
    const int bitmapBytes = static_cast<int>(length - secondGlyph - 7);
    const std::vector<std::string> rows = dotsOf(zlt().glyphAt(font, 1));
    ASSERT_EQ(rows.size(), 3u);
    for (int y = 0; y < 3; ++y) {
      const int dots = 4 * std::clamp(bitmapBytes - 2 * y, 0, 2);
      EXPECT_EQ(rows[static_cast<size_t>(y)], std::string(dots, 'o') + std::string(8 - dots, '.')) << length;
    }
  }
}

TEST_F(ZltBraille, HugeCountInATinyFileGivesEmptyGlyphs) {
  std::string bytes = qzfont::encodeFont("", {box(65, 255, 255)});
  bytes[10] = '\xFF';
  bytes[11] = '\xFF';
  const int32_t font = load(bytes.substr(0, 30));
  ASSERT_EQ(zlt().glyphCount(font), 65535);
  const int32_t first = zlt().glyphAt(font, 0);
  EXPECT_EQ(zlt().width(first), 255);
  EXPECT_EQ(zlt().pixel(first, 254, 254), 0);
  const int32_t last = zlt().glyphAt(font, 65534);
  EXPECT_EQ(zlt().width(last), 0);
  EXPECT_EQ(zlt().height(last), 0);
  EXPECT_EQ(zlt().pixel(last, 0, 0), 1) << "a glyph without bitmap answers 1";
  EXPECT_EQ(zlt().glyph(font, 0), zlt().glyphAt(font, 1)) << "past the end every code is 0";
}

TEST_F(ZltBraille, UnknownAndDeletedHandlesAnswerZero) {
  for (int32_t handle : {0, -1, 40000, 0x7FFFFFFF}) {
    EXPECT_EQ(zlt().glyphCount(handle), 0);
    EXPECT_EQ(zlt().glyph(handle, 65), 0);
    EXPECT_EQ(zlt().glyphAt(handle, 0), 0);
    EXPECT_EQ(zlt().width(handle), 0);
    EXPECT_EQ(zlt().pixel(handle, 0, 0), 0);
    zlt().deleteFont(handle);
  }
  const int32_t font = zlt().getFont(QFile::encodeName(path("none.qz")).constData());
  const int32_t glyph = zlt().glyph(font, 65);
  zlt().deleteFont(font);
  zlt().deleteFont(font);
  EXPECT_EQ(zlt().glyphCount(font), 0);
  EXPECT_EQ(zlt().width(glyph), 0);
  EXPECT_EQ(zlt().pixel(glyph, 0, 0), 0);
}

TEST_F(ZltBraille, FontsLoadedTogetherKeepTheirOwnGlyphs) {
  const int32_t a = load(qzfont::encodeFont("a", {box(65, 2, 2)}), "a.qz");
  const int32_t b = load(qzfont::encodeFont("b", {box(65, 3, 3)}), "b.qz");
  EXPECT_NE(a, b);
  const int32_t glyphOfA = zlt().glyph(a, 65);
  zlt().deleteFont(b);
  loaded.pop_back();
  EXPECT_EQ(zlt().width(glyphOfA), 2);
  const int32_t c = load(qzfont::encodeFont("c", {box(65, 4, 4)}), "c.qz");
  EXPECT_NE(c, b) << "a new font does not take the slot just freed";
}

TEST_F(ZltBraille, NullPathGivesAnEmptyFont) {
  const int32_t font = zlt().getFont(nullptr);
  ASSERT_NE(font, 0);
  loaded.push_back(font);
  EXPECT_EQ(zlt().glyphCount(font), 0);
}

}  // namespace
}  // namespace tavu
