#include "platform/net/word_codec.h"

#include <limits>

#include "platform/text/utf8.h"

namespace tovake {

int32_t ToThousandths(float value) {
  using Limits = std::numeric_limits<int32_t>;
  // 1 / 0.001 rounded to a float, in single precision as every peer multiplies: a word is a count of thousandths, and
  // a peer that scaled by another factor would make other words of the same value.
  const double scaled = value * 999.99994f;
  // Most values are small, and are rounded without a call to the library.
  if (std::abs(scaled) < Limits::max()) return static_cast<int32_t>(RoundHalfAway(scaled));
  return std::isnan(scaled)
             ? 0
             : static_cast<int32_t>(std::clamp<double>(std::round(scaled), Limits::min(), Limits::max()));
}

void StoreText(std::string_view text, int maxCharacters, std::span<char> storage) {
  auto end = storage.begin();
  for (size_t offset = 0; maxCharacters > 0 && offset < text.size() && text[offset] != '\0';) {
    if (static_cast<unsigned char>(text[offset]) < 0x80) {  // a character of one byte, as most are
      *end++ = text[offset++];
      --maxCharacters;
      continue;
    }
    const size_t start = offset;
    const bool isBadByte = NextCodePoint(text, offset) == kReplacementCharacter && offset == start + 1;
    if (isBadByte) continue;
    end = std::copy(text.begin() + start, text.begin() + offset, end);
    --maxCharacters;
  }
  std::fill(end, storage.end(), '\0');
}

}  // namespace tovake
