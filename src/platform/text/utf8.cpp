/*
 * Converts between UTF-8 and code points. Decode is the one strict reader: it moves the offset
 * only on success. IsValidUtf8 stops at its first failure, while NextCodePoint substitutes a
 * replacement character and steps one byte, so the counting, cutting and decoding loops built on
 * it get through any input.
 */
#include "platform/text/utf8.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <optional>

namespace tovake {
namespace {

bool IsScalarValue(char32_t value) { return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF); }

std::optional<char32_t> Decode(std::string_view text, size_t& offset) {
  const auto lead = static_cast<unsigned char>(text[offset]);
  // The leading one bits of the first byte give the length of the sequence. None means ASCII;
  // exactly one marks a continuation byte, which cannot start a character.
  const size_t length = std::countl_one(lead);
  if (length == 0) return text[offset++];
  if (length == 1 || length > 4 || offset + length > text.size()) return std::nullopt;

  // Keeps only the payload bits: for 0xE2, with length 3, the mask is 0x0F and the value starts as
  // 2.
  char32_t value = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[offset + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    value = value << 6 | (next & 0x3F);
  }
  // The smallest value that needs each length, indexed by length. Anything lower is overlong: C0
  // 80 decodes to 0, below 0x80.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || !IsScalarValue(value)) return std::nullopt;
  offset += length;
  return value;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  for (size_t offset = 0; offset < text.size();) {
    if (!Decode(text, offset)) return false;
  }
  return true;
}

char32_t NextCodePoint(std::string_view text, size_t& offset) {
  if (const auto value = Decode(text, offset)) return *value;
  ++offset;
  return kReplacementCharacter;
}

void AppendCodePoint(std::string& text, char32_t codePoint) {
  if (!IsScalarValue(codePoint)) codePoint = kReplacementCharacter;
  // Counts the bytes after the lead. U+20AC has two, so the lead is 0xE0 | 2 = 0xE2, followed by
  // 0x82 and 0xAC.
  const int trailing = (codePoint >= 0x80) + (codePoint >= 0x800) + (codePoint >= 0x10000);
  constexpr unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};
  text += static_cast<char>(kLead[trailing] | codePoint >> 6 * trailing);
  for (int i = trailing - 1; i >= 0; --i) text += static_cast<char>(0x80 | (codePoint >> 6 * i & 0x3F));
}

size_t CountCodePoints(std::string_view text) {
  size_t count = 0;
  for (size_t offset = 0; offset < text.size(); ++count) NextCodePoint(text, offset);
  return count;
}

std::string_view FirstCodePoints(std::string_view text, size_t count) {
  size_t offset = 0;
  // Stops between code points, so the cut never splits a valid sequence.
  for (; offset < text.size() && count > 0; --count) NextCodePoint(text, offset);
  return text.substr(0, offset);
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string codePoints;
  for (size_t offset = 0; offset < text.size();) codePoints += NextCodePoint(text, offset);
  return codePoints;
}

std::string EncodeUtf8(std::u32string_view codePoints) {
  std::string text;
  for (const char32_t codePoint : codePoints) AppendCodePoint(text, codePoint);
  return text;
}

bool DrawsByItself(char32_t codePoint) {
  struct Range {
    char32_t first, last;
  };
  static constexpr Range kRanges[] = {
#include "platform/text/visible_ranges.inc"
  };
  // Finds the first range that starts after the code point; only the one before it can contain it.
  // This needs the ranges sorted and free of overlaps.
  const auto range = std::ranges::upper_bound(kRanges, codePoint, {}, &Range::first);
  return range != std::begin(kRanges) && codePoint <= std::prev(range)->last;
}

}  // namespace tovake
