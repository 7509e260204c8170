#include "native/zlt_speech_protocol/MappedText.h"

#include <algorithm>
#include <cstring>

namespace tavu::speech_protocol {

size_t writeMappedText(std::byte* mapping, size_t size, std::u16string_view text) {
  const size_t capacity = size / sizeof(char16_t);
  if (!mapping || capacity == 0) return 0;
  const size_t kept = std::min(text.size(), capacity - 1);
  // An empty view may have no data at all, and memcpy takes no null.
  if (kept > 0) std::memcpy(mapping, text.data(), kept * sizeof(char16_t));
  const char16_t nul = 0;
  std::memcpy(mapping + kept * sizeof(char16_t), &nul, sizeof(nul));
  return kept;
}

std::u16string readMappedText(const std::byte* mapping, size_t size) {
  std::u16string text;
  if (!mapping) return text;
  const size_t capacity = size / sizeof(char16_t);
  for (size_t i = 0; i < capacity; ++i) {
    char16_t c;
    std::memcpy(&c, mapping + i * sizeof(char16_t), sizeof(c));
    if (c == 0) break;
    text += c;
  }
  return text;
}

}  // namespace tavu::speech_protocol
