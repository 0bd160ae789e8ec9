#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tovake {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// False for overlong forms, surrogates, values past U+10FFFF and cut-off sequences.
bool IsValidUtf8(std::string_view text);

// Decodes the code point at `offset`, which must be inside the text, and moves past it. A bad byte gives
// kReplacementCharacter and is skipped alone.
char32_t NextCodePoint(std::string_view text, size_t& offset);
void AppendCodePoint(std::string& text, char32_t codePoint);

size_t CountCodePoints(std::string_view text);
std::string_view FirstCodePoints(std::string_view text, size_t count);

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view codePoints);

// Whether the character draws something by itself, by its Unicode properties: a letter, number, symbol or punctuation
// that is neither ignorable nor blank. Marks draw only on such a character, and spaces and format characters never.
bool DrawsByItself(char32_t codePoint);

}  // namespace tovake
