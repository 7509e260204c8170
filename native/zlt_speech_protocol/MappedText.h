#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavu::speech_protocol {

// The mapping holds one UTF-16 text at offset 0, ended by a NUL character.
// Nothing locks it: the other side may write while this side reads, so
// every access stays within the given bytes whatever they hold.

// Writes text and its NUL, cut to the (size / 2 - 1) characters that fit;
// nothing when size cannot hold even the NUL. Answers the characters kept.
size_t writeMappedText(std::byte* mapping, size_t size, std::u16string_view text);

// The text up to its NUL, or up to the end of the mapping when it has none.
std::u16string readMappedText(const std::byte* mapping, size_t size);

}  // namespace tavu::speech_protocol
