/*
 * Decodes Base64 through libsodium into a buffer as long as the text, which the bytes cannot
 * outgrow, then trims it to the decoded count.
 */
#include "platform/text/base64.h"

#include <sodium/utils.h>

namespace tovake {

std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text) {
  std::vector<uint8_t> bytes(text.size());
  size_t count = 0;
  if (!text.empty() && sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), " \t\r\n", &count,
                                         nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
    return std::nullopt;
  }
  bytes.resize(count);
  return bytes;
}

}  // namespace tovake
