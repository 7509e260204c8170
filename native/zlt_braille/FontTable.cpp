#include "native/zlt_braille/FontTable.h"

namespace tavu::zlt_braille {

int32_t FontTable::add(std::unique_ptr<Font> font) {
  std::lock_guard lock(mutex_);
  for (int32_t tried = 0; tried < MAX_FONTS; ++tried) {
    const int32_t slot = next_;
    next_ = next_ == MAX_FONTS ? 1 : next_ + 1;
    if (!slots_[slot]) {
      slots_[slot] = std::move(font);
      return slot;
    }
  }
  return 0;
}

std::unique_ptr<Font> FontTable::remove(int32_t handle) {
  std::lock_guard lock(mutex_);
  if (!find(handle)) return nullptr;
  return std::move(slots_[handle]);
}

const Font* FontTable::find(int32_t handle) const {
  return handle >= 1 && handle <= MAX_FONTS ? slots_[handle].get() : nullptr;
}

const Glyph* FontTable::findGlyph(int32_t handle) const {
  if (handle < 0) return nullptr;
  const Font* font = find(handle >> 16);
  if (!font) return nullptr;
  const int32_t index = handle & 0xFFFF;
  if (index == DEFAULT_GLYPH) return &font->defaultGlyph;
  return index < font->count() ? &(*font->glyphs)[index] : nullptr;
}

}  // namespace tavu::zlt_braille
