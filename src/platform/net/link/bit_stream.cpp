#include "platform/net/link/bit_stream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace tovake {
namespace {

// The eight bytes from `first` on as one number, lowest first, with zeros for those past the end.
uint64_t LoadWord(ByteView bytes, size_t first) {
  uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    if (first + sizeof word <= bytes.size()) {
      std::memcpy(&word, bytes.data() + first, sizeof word);
      return word;
    }
  }
  for (size_t byte = 0; byte < sizeof word && first + byte < bytes.size(); ++byte) {
    word |= uint64_t{bytes[first + byte]} << (byte * 8);
  }
  return word;
}

// A delta's bits after its width: the top one goes without saying, except in the longest form, which has to cover two
// widths.
int PayloadCount(uint32_t width) { return width == 31 ? 32 : std::max(static_cast<int>(width) - 1, 0); }

}  // namespace

BitStream BitStream::Writing(Bytes& output) {
  output.clear();
  BitStream stream;
  stream.output = &output;
  return stream;
}

BitStream BitStream::Reading(ByteView input) {
  BitStream stream;
  stream.input = input;
  return stream;
}

bool BitStream::Require(bool condition) {
  if (!condition && !IsReading()) throw std::logic_error("A value written to the network is out of range.");
  failed |= !condition;
  return !failed;
}

void BitStream::Bits(uint32_t& value, int count) {
  if (!IsReading()) return Write(value, count);
  value = Require(position + count <= input.size() * 8) ? static_cast<uint32_t>(Read(count)) : 0;
}

// The bits go in lowest first, the first of them beside those already in the last byte. At most 56 of them.
void BitStream::Write(uint64_t value, int count) {
  if (static_cast<int>(std::bit_width(value)) > count) Require(false);
  const size_t first = position / 8;
  uint64_t pending = value << (position % 8);
  position += static_cast<size_t>(count);
  const size_t end = (position + 7) / 8;
  output->resize(end);
  uint8_t* bytes = output->data();
  for (size_t byte = first; byte < end; ++byte, pending >>= 8) bytes[byte] |= static_cast<uint8_t>(pending);
}

// At most 56 bits, all of which the caller has made sure are there.
uint64_t BitStream::Read(int count) {
  const uint64_t gathered = LoadWord(input, position / 8) >> (position % 8);
  position += static_cast<size_t>(count);
  return gathered & ((uint64_t{1} << count) - 1);
}

bool BitStream::Flag(bool& value) {
  uint32_t bit = value;
  Bits(bit, 1);
  return value = bit != 0;
}

void BitStream::Count(int& value, int max) {
  if (IsReading()) {
    // Most counts are short, and lie whole in the next eight bytes.
    const size_t first = position / 8;
    if (!failed && first + 8 <= input.size()) {
      const uint64_t ahead = LoadWord(input, first) >> (position % 8);
      const int width = std::countr_one(ahead);
      if (width < 28) {
        const auto result =
            static_cast<uint32_t>((ahead >> (width + 1) & ((uint64_t{1} << width) - 1)) + (uint64_t{1} << width) - 1);
        position += static_cast<size_t>(2 * width + 1);
        value = Require(max >= 0 && result <= static_cast<uint32_t>(max)) ? static_cast<int>(result) : 0;
        return;
      }
    }
    // The ones before the first zero give the width; 31 of them need no zero.
    const int seen = static_cast<int>(std::min<size_t>(31, input.size() * 8 - std::min(position, input.size() * 8)));
    const size_t start = position;
    const int width = std::min(std::countr_one(Require(seen > 0) ? Read(seen) : 0), 31);
    position = start + static_cast<size_t>(std::min(width + 1, 31));
    if (width < 31 && !Require(width < seen)) position = start;
    uint32_t low = 0;
    Bits(low, width);
    const uint32_t result = (low | 1u << width) - 1;
    value = Require(max >= 0 && result <= static_cast<uint32_t>(max)) ? static_cast<int>(result) : 0;
    return;
  }
  if (value < 0 || value > max) Require(false);
  // As many ones as the width, a zero to end them unless the width is the largest, and then the bits below the top.
  const uint32_t biased = static_cast<uint32_t>(value) + 1;
  const int width = static_cast<int>(std::bit_width(biased)) - 1;
  const int flagCount = std::min(width + 1, 31);
  const uint64_t flags = (uint64_t{1} << width) - 1;
  const uint64_t low = biased & ((uint64_t{1} << width) - 1);
  if (flagCount + width <= 56) return Write(flags | low << flagCount, flagCount + width);
  Write(flags, flagCount);
  Write(low, width);
}

void BitStream::Delta(int32_t& value, int32_t base) {
  // The sign goes into the lowest bit, so that small differences of either sign are short.
  const uint32_t difference = static_cast<uint32_t>(value) - static_cast<uint32_t>(base);
  uint32_t folded = IsReading() ? 0 : difference << 1 ^ (0 - (difference >> 31));
  uint32_t width = std::min<uint32_t>(std::bit_width(folded), 31);
  if (!IsReading()) {
    const int payloadCount = PayloadCount(width);
    const uint64_t payload = width == 31 ? folded : folded & ((uint64_t{1} << payloadCount) - 1);
    return Write(width | payload << 5, 5 + payloadCount);
  }
  const size_t first = position / 8;
  if (!failed && first + 8 <= input.size()) {
    // The longest form takes 37 bits, which the next eight bytes always hold.
    const uint64_t ahead = LoadWord(input, first) >> (position % 8);
    width = static_cast<uint32_t>(ahead & 31);
    const int payloadCount = PayloadCount(width);
    folded = static_cast<uint32_t>(ahead >> 5 & ((uint64_t{1} << payloadCount) - 1));
    if (width > 0 && width < 31) folded |= 1u << (width - 1);
    position += static_cast<size_t>(5 + payloadCount);
  } else {
    ReadDelta(width, folded);
  }
  value = static_cast<int32_t>(static_cast<uint32_t>(base) + (folded >> 1 ^ (0 - (folded & 1))));
}

void BitStream::ReadDelta(uint32_t& width, uint32_t& folded) {
  Bits(width, 5);
  if (width == 31) {
    Bits(folded, 32);
  } else if (width > 0) {
    const uint32_t top = 1u << (width - 1);
    folded &= top - 1;
    Bits(folded, static_cast<int>(width) - 1);
    folded |= top;
  }
}

void BitStream::Raw(std::span<uint8_t> bytes) {
  for (uint8_t& byte : bytes) {
    uint32_t value = byte;
    Bits(value, 8);
    byte = static_cast<uint8_t>(value);
  }
}

void BitStream::CopyBits(ByteView written, size_t first, size_t count) {
  if (IsReading()) throw std::logic_error("Bits are copied only into a stream that writes.");
  for (size_t end = first + count; first < end;) {
    const int chunk = static_cast<int>(std::min<size_t>(end - first, 56));
    Write(LoadWord(written, first / 8) >> (first % 8) & ((uint64_t{1} << chunk) - 1), chunk);
    first += static_cast<size_t>(chunk);
  }
}

}  // namespace tovake
