// Reading UTF-8 one character at a time, for the text code that walks a string itself (the text
// source's cleaning, the text engine's question of which characters a font lacks). Pure.
#pragma once

#include <cstddef>
#include <string_view>

namespace Utf8 {

// What a broken sequence reads as.
constexpr char32_t REPLACEMENT = 0xFFFD;

// The character at `pos` of `in`, moving `pos` past it; a malformed, overlong or surrogate
// sequence gives REPLACEMENT and moves one byte.
char32_t Decode(std::string_view in, size_t& pos);

}  // namespace Utf8
