#include "platform/net/word_codec.h"

#include <limits>

#include "platform/text/utf8.h"

namespace tovake {

int32_t ToThousandths(float value) {
  using Limits = std::numeric_limits<int32_t>;
  const float scaled = value * 999.99994f;
  // Below 2^23 both the whole part of a float and what is left are exact, so it rounds without a call to round, which
  // is most of the cost of each value stored.
  if (std::abs(scaled) < 8388608.0f) {
    const auto whole = static_cast<int32_t>(scaled);
    const float rest = scaled - static_cast<float>(whole);
    return whole + static_cast<int32_t>(rest >= 0.5f) - static_cast<int32_t>(rest <= -0.5f);
  }
  const double count = std::round(scaled);
  return std::isnan(count) ? 0 : static_cast<int32_t>(std::clamp<double>(count, Limits::min(), Limits::max()));
}

void StoreText(std::string_view text, int maxCharacters, std::span<char> storage) {
  auto end = storage.begin();
  for (size_t offset = 0; maxCharacters > 0 && offset < text.size() && text[offset] != '\0';) {
    const size_t start = offset;
    const bool isBadByte = NextCodePoint(text, offset) == kReplacementCharacter && offset == start + 1;
    if (isBadByte) continue;
    end = std::copy(text.begin() + start, text.begin() + offset, end);
    --maxCharacters;
  }
  std::fill(end, storage.end(), '\0');
}

}  // namespace tovake
