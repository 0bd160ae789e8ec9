#include "platform/net/link/bit_stream.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace tovake {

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
  value = 0;
  if (!Require(position + count <= input.size() * 8)) return;
  for (int done = 0; done < count;) {
    const int shift = static_cast<int>(position % 8);
    const int taken = std::min(8 - shift, count - done);
    value |= (input[position / 8] >> shift & ((1u << taken) - 1)) << done;
    done += taken;
    position += taken;
  }
}

// The bits go in lowest first, the first of them beside those already in the last byte.
void BitStream::Write(uint32_t value, int count) {
  Require(static_cast<int>(std::bit_width(value)) <= count);
  const int shift = static_cast<int>(position % 8);
  uint64_t pending = uint64_t{value} << shift;
  int left = count + shift;
  if (shift != 0) {
    output->back() |= static_cast<uint8_t>(pending);
    pending >>= 8;
    left -= 8;
  }
  for (; left > 0; left -= 8, pending >>= 8) output->push_back(static_cast<uint8_t>(pending));
  position += static_cast<size_t>(count);
}

bool BitStream::Flag(bool& value) {
  uint32_t bit = value;
  Bits(bit, 1);
  return value = bit != 0;
}

void BitStream::Count(int& value, int max) {
  if (!IsReading()) Require(value >= 0 && value <= max);
  const uint32_t biased = IsReading() ? 1 : static_cast<uint32_t>(value) + 1;
  int width = 0;
  if (IsReading()) {
    for (bool wider = true; width < 31; ++width) {
      if (!Flag(wider)) break;
    }
  } else {
    // As many ones as the width, and a zero to end them unless the width is the largest.
    width = static_cast<int>(std::bit_width(biased)) - 1;
    Write((1u << width) - 1, std::min(width + 1, 31));
  }
  uint32_t low = biased & ((1u << width) - 1);
  Bits(low, width);
  const uint32_t result = (low | 1u << width) - 1;
  value = Require(max >= 0 && result <= static_cast<uint32_t>(max)) ? static_cast<int>(result) : 0;
}

void BitStream::Delta(int32_t& value, int32_t base) {
  // The sign goes into the lowest bit, so that small differences of either sign are short.
  const uint32_t difference = static_cast<uint32_t>(value) - static_cast<uint32_t>(base);
  uint32_t folded = IsReading() ? 0 : difference << 1 ^ (0 - (difference >> 31));
  // The top bit goes without saying, except in the longest form, which has to cover two widths.
  uint32_t width = std::min<uint32_t>(std::bit_width(folded), 31);
  Bits(width, 5);
  if (width == 31) {
    Bits(folded, 32);
  } else if (width > 0) {
    const uint32_t top = 1u << (width - 1);
    folded &= top - 1;
    Bits(folded, static_cast<int>(width) - 1);
    folded |= top;
  }
  value = static_cast<int32_t>(static_cast<uint32_t>(base) + (folded >> 1 ^ (0 - (folded & 1))));
}

void BitStream::Raw(std::span<uint8_t> bytes) {
  for (uint8_t& byte : bytes) {
    uint32_t value = byte;
    Bits(value, 8);
    byte = static_cast<uint8_t>(value);
  }
}

}  // namespace tovake
