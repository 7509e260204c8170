#include "native/zlt_braille/BrailleFont.h"

#include <cerrno>
#include <cstdio>

#include "native/zlt_braille/BrailleLog.h"

namespace tavu::zlt_braille {

namespace {

// Big-endian numbers from a file; every byte past its end reads as 0.
class ByteReader {
 public:
  explicit ByteReader(std::FILE* file) : file_(file) {}
  ~ByteReader() { std::fclose(file_); }
  ByteReader(const ByteReader&) = delete;
  ByteReader& operator=(const ByteReader&) = delete;

  uint8_t u8() {
    const int c = std::getc(file_);
    return c == EOF ? 0 : static_cast<uint8_t>(c);
  }
  uint16_t u16() {
    const uint16_t high = u8();
    return static_cast<uint16_t>(high << 8 | u8());
  }
  uint32_t u32() {
    const uint32_t high = u16();
    return high << 16 | u16();
  }
  // Fills bytes from the file; what the file lacks stays 0.
  void fill(std::vector<uint8_t>& bytes) {
    if (!bytes.empty()) std::fread(bytes.data(), 1, bytes.size(), file_);
  }

 private:
  std::FILE* file_;
};

Glyph readGlyph(ByteReader& in) {
  Glyph glyph;
  glyph.code = in.u16();
  glyph.height = in.u8();
  glyph.width = in.u8();
  for (uint8_t& byte : glyph.kept) byte = in.u8();
  glyph.bitmap.assign(static_cast<size_t>(glyph.height) * static_cast<size_t>(glyph.stride()), 0);
  in.fill(glyph.bitmap);
  return glyph;
}

void readHeaderAndGlyphs(ByteReader& in, Font& font) {
  in.u16();  // two reserved fields
  in.u16();
  log("file size: %d\n", static_cast<int32_t>(in.u32()));
  const uint16_t count = in.u16();
  log("num glyphs: %d\n", count);
  font.maxHeight = in.u8();
  log("maxHeight: %d\n", font.maxHeight);
  font.maxWidth = in.u8();
  log("maxWidth: %d\n", font.maxWidth);
  for (uint8_t& byte : font.kept) byte = in.u8();
  const uint8_t nameLength = in.u8();
  for (int i = 0; i < nameLength; ++i) font.name.push_back(static_cast<char>(in.u8()));
  log("name: %s\n", font.name.c_str());
  std::vector<Glyph> glyphs;
  glyphs.reserve(count);
  for (int i = 0; i < count; ++i) glyphs.push_back(readGlyph(in));
  font.glyphs = std::move(glyphs);
  log("symbols read: %ld\n", static_cast<long>(count));
}

}  // namespace

int32_t Glyph::pixel(int32_t x, int32_t y) const {
  if (bitmap.empty()) return 1;
  if (x < 0 || x >= width || y < 0 || y >= height) return 0;
  const uint8_t byte = bitmap[static_cast<size_t>(y) * static_cast<size_t>(stride()) + static_cast<size_t>(x / 4)];
  return (byte >> (2 * (3 - x % 4))) & 1;
}

int32_t Font::indexOf(int32_t code) const {
  if (!glyphs) return -1;
  const auto wanted = static_cast<uint16_t>(code);
  for (size_t i = 0; i < glyphs->size(); ++i)
    if ((*glyphs)[i].code == wanted) return static_cast<int32_t>(i);
  return -1;
}

std::unique_ptr<Font> loadFont(const std::string& path) {
  auto font = std::make_unique<Font>();
  font->path = path;
  log(" Opening fnt file: %s\n", path.c_str());
  // Linux has no short form of a path: it is the path itself.
  log(" short name: %s\n", path.c_str());
  log("opening QZ file: %s\n", path.c_str());
  std::FILE* file = std::fopen(path.c_str(), "rbe");
  if (!file) {
    const long error = errno;
    log("can't open file \"%s\"\n", path.c_str());
    log(" error: %ld\n", error);
    return font;
  }
  ByteReader in(file);
  log("file opened\n");
  const uint8_t q = in.u8();
  const uint8_t z = in.u8();
  if (q != 'Q' || z != 'Z') {
    log("wrong header in %s \n", path.c_str());
    return font;
  }
  readHeaderAndGlyphs(in, *font);
  return font;
}

}  // namespace tavu::zlt_braille
