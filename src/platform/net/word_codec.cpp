#include "platform/net/word_codec.h"

#include <limits>

#include "platform/text/utf8.h"

namespace tovake {

int32_t ToThousandths(float value) {
  const float scaled = value * 999.99994f;
  // Most values are small: rounded half away from zero here as std::round does, without calling it. Below 2^23 the
  // whole part fits an int and the fraction is exact.
  if (std::abs(scaled) < 8388608.0f) {
    const auto whole = static_cast<int32_t>(scaled);
    const float fraction = scaled - static_cast<float>(whole);
    return whole + (fraction >= 0.5f) - (fraction <= -0.5f);
  }
  using Limits = std::numeric_limits<int32_t>;
  const double count = std::round(scaled);
  return std::isnan(count) ? 0 : static_cast<int32_t>(std::clamp<double>(count, Limits::min(), Limits::max()));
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
