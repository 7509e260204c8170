#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "native/zlt_braille/BrailleFont.h"

namespace tavu::zlt_braille {

// The loaded fonts, by handle. A font handle is its slot in the table (1 to
// 32767); a glyph handle is the slot times 65536 plus the glyph's index,
// with index 65535 for the default glyph (a font has at most 65535 glyphs).
// Slots are handed out round the table, so a stale handle meets a new
// font only after 32767 further loads. Unknown handles answer 0.
class FontTable {
 public:
  static constexpr int32_t MAX_FONTS = 32767;
  static constexpr int32_t DEFAULT_GLYPH = 0xFFFF;

  // 0 when every slot is taken.
  int32_t add(std::unique_ptr<Font> font);
  // The font, taken out of the table; none for an unknown handle.
  std::unique_ptr<Font> remove(int32_t handle);

  // Applies read to the font or glyph of a handle under the table's lock;
  // answers 0 for an unknown handle.
  template <typename Read>
  int32_t readFont(int32_t handle, Read read) {
    std::lock_guard lock(mutex_);
    const Font* font = find(handle);
    return font ? read(*font) : 0;
  }
  template <typename Read>
  int32_t readGlyph(int32_t handle, Read read) {
    std::lock_guard lock(mutex_);
    const Glyph* glyph = findGlyph(handle);
    return glyph ? read(*glyph) : 0;
  }

  static int32_t glyphHandle(int32_t font, int32_t index) { return font << 16 | index; }

 private:
  const Font* find(int32_t handle) const;
  const Glyph* findGlyph(int32_t handle) const;

  std::mutex mutex_;
  std::vector<std::unique_ptr<Font>> slots_ = std::vector<std::unique_ptr<Font>>(MAX_FONTS + 1);
  int32_t next_ = 1;
};

}  // namespace tavu::zlt_braille
