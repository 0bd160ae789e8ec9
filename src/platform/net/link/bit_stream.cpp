#include "platform/net/link/bit_stream.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/math/math.h"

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
    // Near the end, the last eight bytes moved down to the first of those asked for.
    if (first < bytes.size() && bytes.size() >= sizeof word) {
      std::memcpy(&word, bytes.data() + bytes.size() - sizeof word, sizeof word);
      return word >> (8 * (first + sizeof word - bytes.size()));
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

// The sign goes into the lowest bit, so that small differences of either sign are short.
uint32_t Fold(uint32_t difference) { return difference << 1 ^ (0 - (difference >> 31)); }
uint32_t Unfold(uint32_t folded) { return folded >> 1 ^ (0 - (folded & 1)); }

// A delta begins with its width: the bits of its folded form, 0 to 30, or 31 for any longer. After a base that is a
// whole number of thousands, widths 32 on stand for a difference in whole thousands, of less than 2^32 / 1000.
constexpr int kWidths = 32;
constexpr int kThousandsWidths = 25;
constexpr int32_t kThousand = 1000;
constexpr int kLongestCode = 12;

// The lengths of the codes of the widths, by the size of the base: up to 2 bits, 8, 16, 24 and more. Flags change by
// one and counters by a little, while what lies in thousandths changes by some hundreds. Taken from whole matches.
constexpr uint8_t kWidthCodes[][kWidths] = {
    {12, 1,  2,  3,  4,  6,  6,  7,  10, 10, 9,  9,  8,  8,  8,  11,
     11, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 11, 11, 11, 11},
    {12, 4, 1, 3, 4, 5, 5, 5, 5, 6, 5, 6, 6, 6, 7, 11, 7, 12, 12, 12, 12, 12, 12, 12, 7, 12, 12, 12, 12, 12, 12, 8},
    {12, 6, 4, 5, 4, 4, 3, 4, 4, 3, 3, 4, 4, 4, 4, 7, 8, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
    {12, 12, 12, 12, 12, 12, 12, 12, 11, 12, 11, 11, 9, 7, 5, 3, 3, 3, 3, 3, 3, 3, 6, 11, 5, 12, 12, 12, 12, 12, 11, 5},
    {12, 12, 12, 12, 12, 12, 12, 11, 12, 11, 9, 9, 10, 9, 9, 8, 5, 5, 4, 5, 4, 4, 4, 4, 4, 4, 4, 6, 4, 5, 5, 2},
};
constexpr uint8_t kThousandsCodes[kWidths + kThousandsWidths] = {
    12, 11, 11, 10, 10, 9, 9, 8, 8, 6, 6, 9, 10, 11, 11, 11, 9,  9,  8,  10, 7,  8,  10, 11, 12, 12, 12, 12, 12,
    12, 12, 11, 12, 3,  7, 8, 2, 2, 4, 3, 5, 6,  6,  5,  8,  11, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12};

// After a base that holds a float of a whole number of thousandths, such as what a record keeps of an input, widths 32
// on stand for a difference in thousandths to another such float, or to 0.
constexpr int kThousandthsWidths = 33;
constexpr uint8_t kThousandthsCodes[kWidths + kThousandthsWidths] = {
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 8,  9,  9, 12,
    9,  12, 8,  10, 8,  12, 12, 12, 12, 2,  12, 4,  4,  4,  4,  4,  4,  4,  4,  4,  4, 5,
    4,  12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 11, 11, 11, 11, 11, 11, 11};

// After a base of 0, which the words of a new object and the fields of a record start from, widths 32 on stand for a
// whole number of thousands, such as a stat or an animator's state takes, and those past them for a float of whole
// thousandths, such as a record keeps of an input.
constexpr int kZeroThousandthsFirst = kWidths + kThousandsWidths;
constexpr uint8_t kZeroCodes[kZeroThousandthsFirst + kThousandthsWidths] = {
    12, 11, 2,  4,  4,  7,  8,  7,  6,  6,  5,  3,  5,  4,  4,  6,  10, 9,  9,  9,  12, 12, 12,
    6,  12, 12, 12, 12, 12, 12, 12, 6,  12, 10, 4,  8,  7,  4,  6,  8,  9,  12, 12, 8,  11, 12,
    7,  12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 11, 11, 10, 9,  8,  6,
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12};

// A word of a WorldPosition is coded after its object's position along the same axis, in thousandths, in a code of its
// own. A word in thousandths gives the width of its difference from that; a float, past those, the width of the
// difference of its nearest whole number of thousandths, and then, in a second code, the width of how far its bits lie
// from the float of that number. Taken from whole matches, as the others.
constexpr int kPositionWidths = 33;       // of a folded difference of two words
constexpr int kFloatPositionWidths = 34;  // of the difference of a float's thousandths, at most 1e9, from a word
constexpr uint8_t kPositionCodes[kPositionWidths + kFloatPositionWidths] = {
    2,  12, 11, 10, 9,  8,  7,  6,  5,  5,  4,  3,  4,  6,  8,  12, 12, 12, 12, 12, 12, 12, 12,
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 3,  9,  7,  7,  7,  6,  6,  5,  4,  4,  5,  7,  11,
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12};
// How far a float lies from its nearest whole thousandths, in steps of its last bit: as many bits as its size leaves,
// about 11 at a few metres.
constexpr uint8_t kBelowThousandthCodes[kPositionWidths] = {7,  12, 12, 12, 11, 9,  8,  6,  5,  4,  3,
                                                            2,  2,  3,  4,  5,  6,  7,  8,  10, 11, 11,
                                                            12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12};

// A step along a row, from one change to the next, is coded by the step before it, since changes come in runs and the
// words of a record or a vector change together. Steps past the last of the table are the escape, and a count.
constexpr int kSteps = 128;
constexpr uint8_t kStepCodes[][kSteps + 1] = {
    {2,  1,  11, 5,  12, 5,  12, 8,  7,  9,  5,  5,  8,  11, 10, 7,  7,  10, 7,  8,  11, 12, 12, 10, 10, 8,
     12, 10, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,
     12, 12, 12, 12, 12, 12, 12, 12, 10, 12, 12, 12, 12, 12, 12, 12, 9,  11, 11, 12, 12, 12, 12, 12, 12, 12,
     12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 10, 12, 12,
     11, 12, 12, 11, 10, 12, 11, 11, 12, 12, 9,  7,  6,  12, 10, 10, 8,  10, 12, 12, 12, 11, 12, 11, 7},
    {3,  2,  2,  4,  4,  7,  6,  5,  7,  9,  5,  8,  7,  11, 10, 10, 9,  8,  9,  10, 11, 11, 11, 11, 8,  8,
     11, 11, 11, 11, 5,  11, 11, 10, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 10, 11, 8,  11, 10,
     11, 9,  10, 9,  11, 10, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11,
     11, 11, 11, 11, 10, 8,  11, 11, 11, 11, 11, 6,  8,  9,  8,  11, 11, 10, 11, 11, 11, 11, 9,  10, 10, 11,
     11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 10, 10, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 10},
    {3,  3,  2,  4,  7,  6,  6,  6,  3,  7,  5,  6,  7,  10, 12, 10, 11, 10, 8,  7,  8,  11, 7,  7,  7,  11,
     12, 7,  10, 12, 12, 11, 9,  10, 12, 12, 12, 12, 12, 12, 10, 11, 12, 10, 12, 11, 12, 11, 12, 11, 12, 12,
     12, 9,  11, 9,  11, 10, 12, 11, 12, 8,  12, 8,  12, 8,  11, 10, 12, 12, 12, 12, 11, 12, 12, 12, 11, 12,
     12, 12, 11, 12, 11, 9,  11, 11, 12, 12, 12, 11, 10, 10, 12, 12, 9,  11, 9,  12, 9,  11, 10, 9,  11, 9,
     9,  8,  9,  8,  7,  7,  7,  7,  7,  7,  9,  8,  9,  9,  11, 12, 11, 12, 11, 12, 11, 12, 12, 12, 6},
    {3,  2,  2,  7,  6,  7,  5,  6,  7,  9,  7,  10, 8,  9,  10, 12, 6,  12, 7,  10, 9,  11, 9,  11, 9,  11,
     11, 11, 11, 10, 11, 12, 11, 11, 11, 12, 12, 10, 9,  11, 12, 12, 9,  8,  12, 11, 12, 12, 7,  7,  8,  9,
     9,  11, 10, 10, 10, 11, 11, 11, 12, 11, 12, 9,  9,  10, 12, 12, 9,  12, 12, 9,  11, 12, 12, 12, 10, 12,
     7,  11, 8,  9,  8,  6,  8,  10, 10, 12, 10, 5,  7,  8,  8,  10, 11, 9,  7,  6,  7,  9,  8,  8,  8,  9,
     10, 10, 10, 10, 9,  8,  8,  8,  10, 9,  10, 9,  12, 11, 12, 12, 12, 11, 11, 12, 12, 12, 10, 11, 6},
    {2,  2,  3,  4,  4,  6,  6,  6,  6,  9,  9,  8,  9,  9,  9,  10, 8,  10, 11, 11, 8,  11, 8,  11, 9,  9,
     9,  11, 11, 10, 11, 10, 9,  8,  10, 10, 10, 11, 11, 11, 10, 11, 9,  8,  11, 10, 9,  12, 8,  11, 10, 12,
     12, 8,  8,  7,  8,  8,  9,  10, 11, 9,  11, 9,  11, 11, 11, 11, 9,  11, 10, 9,  11, 12, 12, 11, 10, 12,
     9,  7,  10, 8,  7,  9,  7,  10, 9,  11, 11, 9,  8,  6,  11, 10, 10, 8,  11, 9,  11, 12, 12, 11, 10, 10,
     10, 12, 10, 11, 11, 11, 12, 12, 12, 11, 12, 12, 12, 12, 11, 12, 11, 12, 12, 12, 12, 12, 12, 12, 9},
};

// A canonical prefix code, its bits reversed so that they go in lowest first, and a table of the next twelve bits of a
// stream that gives the symbol that they start with and its length, as symbol << 4 | length.
struct PrefixCode {
  std::vector<uint32_t> codes;
  std::vector<uint8_t> lengths;
  std::array<uint16_t, 1 << kLongestCode> table{};
};

PrefixCode MakeCode(std::span<const uint8_t> lengths) {
  PrefixCode code{.codes = std::vector<uint32_t>(lengths.size()), .lengths = {lengths.begin(), lengths.end()}};
  uint32_t next = 0;
  uint64_t filled = 0;  // of the table, which a complete code fills exactly
  for (int length = 1; length <= kLongestCode; ++length, next <<= 1) {
    for (size_t symbol = 0; symbol < lengths.size(); ++symbol) {
      if (lengths[symbol] != length) continue;
      uint32_t reversed = 0;
      for (int bit = 0; bit < length; ++bit) reversed |= (next >> bit & 1) << (length - 1 - bit);
      code.codes[symbol] = reversed;
      ++next;
      for (uint32_t rest = 0; rest < 1u << (kLongestCode - length); ++rest) {
        code.table[reversed | rest << length] = static_cast<uint16_t>(symbol << 4 | length);
      }
      filled += uint64_t{1} << (kLongestCode - length);
    }
  }
  if (filled != code.table.size()) throw std::logic_error("A prefix code of the network is not complete.");
  return code;
}

struct Codes {
  std::vector<PrefixCode> bySize;
  PrefixCode zero;
  PrefixCode thousands;
  PrefixCode thousandths;
  PrefixCode positions;
  PrefixCode belowThousandth;
  std::vector<PrefixCode> steps;
};

const Codes& AllCodes() {
  static const Codes codes = [] {
    Codes made{.zero = MakeCode(kZeroCodes),
               .thousands = MakeCode(kThousandsCodes),
               .thousandths = MakeCode(kThousandthsCodes),
               .positions = MakeCode(kPositionCodes),
               .belowThousandth = MakeCode(kBelowThousandthCodes)};
    for (const auto& lengths : kWidthCodes) made.bySize.push_back(MakeCode(lengths));
    for (const auto& lengths : kStepCodes) made.steps.push_back(MakeCode(lengths));
    return made;
  }();
  return codes;
}

// 0 for the first step of a list, then by the step before: 1, 2, up to 6, and longer.
const PrefixCode& CodeOfStepAfter(int previous) {
  const int context = previous <= 2 ? previous : previous <= 6 ? 3 : 4;
  return AllCodes().steps[context];
}

bool IsWholeThousands(int32_t base) { return base != 0 && base % kThousand == 0; }

// The word of the float nearest to so many thousandths, as FromThousandths gives it.
int32_t FloatOfThousandths(int64_t thousandths) {
  return std::bit_cast<int32_t>(static_cast<float>(static_cast<double>(thousandths) * 0.001));
}

// Whether the word holds a float of a size that may be a whole number of thousandths, and the nearest such number.
bool NearestThousandths(int32_t word, int64_t& thousandths) {
  const auto value = std::bit_cast<float>(word);
  if (!(std::abs(value) >= 0.001f && std::abs(value) <= 1e6f)) return false;
  thousandths = RoundHalfAway(static_cast<double>(value) * kThousand);
  return true;
}

// Whether the word holds a float that is a whole number of thousandths, and which. A zero word is the float 0.
bool IsThousandthsFloat(int32_t word, int64_t& thousandths) {
  thousandths = 0;
  return word == 0 || (NearestThousandths(word, thousandths) && FloatOfThousandths(thousandths) == word);
}

// The symbol `first` + the width of `folded`, then its bits below the top one, which the width implies: what to write,
// and how many bits of it.
std::pair<uint64_t, int> WidthAndBelow(const PrefixCode& code, int first, uint64_t folded) {
  const auto width = static_cast<int>(std::bit_width(folded));
  const int symbol = first + width;
  const int belowCount = std::max(width - 1, 0);
  const uint64_t below = folded & ((uint64_t{1} << belowCount) - 1);
  return {code.codes[symbol] | below << code.lengths[symbol], code.lengths[symbol] + belowCount};
}

// Both longer forms of a delta, and a position's float, fold a difference of at most 34 bits.
uint64_t FoldWide(int64_t difference) { return static_cast<uint64_t>(difference << 1 ^ (difference >> 63)); }
int64_t UnfoldWide(uint64_t folded) { return static_cast<int64_t>(folded >> 1) ^ -static_cast<int64_t>(folded & 1); }

// The code of the differences from a base, and what its symbols past the plain widths stand for, if it has them: from
// `thousandsFirst` on a difference in whole thousands, from `thousandthsFirst` on a float of whole thousandths, as its
// difference from `baseThousandths`.
struct DeltaCode {
  const PrefixCode& code;
  int thousandsFirst = -1;
  int thousandthsFirst = -1;
  int64_t baseThousandths = 0;
};

DeltaCode CodeAfter(int32_t base) {
  if (base == 0) return {AllCodes().zero, kWidths, kZeroThousandthsFirst};
  if (IsWholeThousands(base)) return {AllCodes().thousands, kWidths};
  int64_t baseThousandths = 0;
  if (IsThousandthsFloat(base, baseThousandths)) return {AllCodes().thousandths, -1, kWidths, baseThousandths};
  constexpr int kSizeLimits[] = {2, 8, 16, 24};
  const auto width = static_cast<int>(std::bit_width(Fold(static_cast<uint32_t>(base))));
  return {AllCodes().bySize[std::ranges::lower_bound(kSizeLimits, width) - std::begin(kSizeLimits)]};
}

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

bool BitStream::Fail() {
  if (!IsReading()) throw std::logic_error("A value written to the network is out of range.");
  failed = true;
  return false;
}

void BitStream::Bits(uint32_t& value, int count) {
  if (!IsReading()) return Write(value, count);
  value = Require(position + count <= input.size() * 8) ? static_cast<uint32_t>(Read(count)) : 0;
}

// The bits go in lowest first, the first of them beside those already in the last byte. At most 56 of them. The output
// always ends with the byte of the last bit, so the bytes past it are appended, which costs no call while its capacity
// lasts (a resize would, for each byte or two).
void BitStream::Write(uint64_t value, int count) {
  if (static_cast<int>(std::bit_width(value)) > count) Require(false);
  const size_t start = position;
  const size_t end = start + static_cast<size_t>(count);
  position = end;
  Bytes& bytes = *output;
  if (start % 8 != 0) {
    bytes.back() |= static_cast<uint8_t>(value << (start % 8));
    value >>= 8 - start % 8;
  }
  for (size_t added = (end + 7) / 8 - (start + 7) / 8; added > 0; --added, value >>= 8) {
    bytes.push_back(static_cast<uint8_t>(value));
  }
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
    // Most counts are short, and lie whole in the next eight bytes, which read as zeros past the end.
    if (!failed) {
      const uint64_t ahead = LoadWord(input, position / 8) >> (position % 8);
      const int width = std::countr_one(ahead);
      if (width < 28 && position + static_cast<size_t>(2 * width + 1) <= input.size() * 8) {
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

void BitStream::Step(int& value, int max, int previous) {
  const PrefixCode& code = CodeOfStepAfter(previous);
  if (!IsReading()) {
    if (value < 0 || value > max) Require(false);
    if (value < kSteps) return Write(code.codes[value], code.lengths[value]);
    Write(code.codes[kSteps], code.lengths[kSteps]);
    int rest = value - kSteps;
    return Count(rest, max - kSteps);
  }
  value = ReadSymbol(code.table.data());
  if (value == kSteps) {
    int rest = 0;
    Count(rest, std::max(max - kSteps, 0));
    value += rest;
  }
  if (!Require(value <= max)) value = 0;
}

void BitStream::Delta(int32_t& value, int32_t base) {
  const DeltaCode after = CodeAfter(base);
  const PrefixCode& code = after.code;
  if (!IsReading()) {
    const int64_t difference = int64_t{value} - base;
    int64_t thousandths = 0;
    int first = -1;
    uint64_t wide = 0;
    if (after.thousandsFirst >= 0 && difference % kThousand == 0) {
      first = after.thousandsFirst;
      wide = FoldWide(difference / kThousand);
    } else if (after.thousandthsFirst >= 0 && IsThousandthsFloat(value, thousandths)) {
      first = after.thousandthsFirst;
      wide = FoldWide(thousandths - after.baseThousandths);
    }
    if (first >= 0) {
      const auto [bits, count] = WidthAndBelow(code, first, wide);
      return Write(bits, count);
    }
    const uint32_t folded = Fold(static_cast<uint32_t>(value) - static_cast<uint32_t>(base));
    const uint32_t width = std::min<uint32_t>(std::bit_width(folded), 31);
    const int payloadCount = PayloadCount(width);
    const uint64_t payload = width == 31 ? folded : folded & ((uint64_t{1} << payloadCount) - 1);
    return Write(code.codes[width] | payload << code.lengths[width], code.lengths[width] + payloadCount);
  }
  const int symbol = ReadSymbol(code.table.data());
  const bool isThousandths = after.thousandthsFirst >= 0 && symbol >= after.thousandthsFirst;
  if (isThousandths || (after.thousandsFirst >= 0 && symbol >= after.thousandsFirst)) {
    const int64_t difference =
        UnfoldWide(ReadBelowTop(symbol - (isThousandths ? after.thousandthsFirst : after.thousandsFirst)));
    if (isThousandths) {
      value = FloatOfThousandths(after.baseThousandths + difference);
    } else {
      value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(base + difference * kThousand)));
    }
    return;
  }
  uint32_t folded = 0;
  if (symbol == 31) {
    Bits(folded, 32);
  } else {
    folded = static_cast<uint32_t>(ReadBelowTop(symbol));
  }
  value = static_cast<int32_t>(static_cast<uint32_t>(base) + Unfold(folded));
}

void BitStream::Position(int32_t& value, int32_t reference) {
  const Codes& codes = AllCodes();
  if (!IsReading()) {
    int64_t thousandths = 0;
    if (!NearestThousandths(value, thousandths)) {
      const auto [bits, count] =
          WidthAndBelow(codes.positions, 0, Fold(static_cast<uint32_t>(value) - static_cast<uint32_t>(reference)));
      return Write(bits, count);
    }
    const auto [bits, count] = WidthAndBelow(codes.positions, kPositionWidths, FoldWide(thousandths - reference));
    Write(bits, count);
    const uint32_t past = static_cast<uint32_t>(value) - static_cast<uint32_t>(FloatOfThousandths(thousandths));
    const auto [pastBits, pastCount] = WidthAndBelow(codes.belowThousandth, 0, Fold(past));
    return Write(pastBits, pastCount);
  }
  const int symbol = ReadSymbol(codes.positions.table.data());
  if (symbol < kPositionWidths) {
    value =
        static_cast<int32_t>(static_cast<uint32_t>(reference) + Unfold(static_cast<uint32_t>(ReadBelowTop(symbol))));
    return;
  }
  const int64_t thousandths = reference + UnfoldWide(ReadBelowTop(symbol - kPositionWidths));
  const auto past = static_cast<uint32_t>(ReadBelowTop(ReadSymbol(codes.belowThousandth.table.data())));
  value = static_cast<int32_t>(static_cast<uint32_t>(FloatOfThousandths(thousandths)) + Unfold(past));
}

int BitStream::ReadSymbol(const uint16_t* table) {
  if (failed) return 0;
  const uint16_t entry = table[LoadWord(input, position / 8) >> (position % 8) & ((1u << kLongestCode) - 1)];
  const int length = entry & 15;
  if (!Require(position + length <= input.size() * 8)) return 0;
  position += static_cast<size_t>(length);
  return entry >> 4;
}

// The bits of a folded number below its top one, which its width implies.
uint64_t BitStream::ReadBelowTop(int width) {
  if (width == 0) return 0;
  uint64_t below = 0;
  for (int done = 0; done < width - 1;) {
    const int chunk = std::min(width - 1 - done, 32);
    uint32_t bits = 0;
    Bits(bits, chunk);
    below |= uint64_t{bits} << done;
    done += chunk;
  }
  return failed ? 0 : below | uint64_t{1} << (width - 1);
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
