#pragma once

#include <string>
#include <string_view>

namespace tavu::platform {

// The system's 8-bit code page is UTF-8 here. Unpaired surrogates and
// malformed bytes become U+FFFD, so every result is well formed.
std::string toUtf8(std::u16string_view text);
std::u16string fromUtf8(std::string_view text);
// The longest head of UTF-8 text of at most maxBytes bytes that ends at a
// character boundary: a character is never cut in two.
std::string_view cutToCharacterBoundary(std::string_view text, size_t maxBytes);

}  // namespace tavu::platform
