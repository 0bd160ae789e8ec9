#pragma once

#include "platform/net/link/network.h"

namespace tovake {

// Reads or writes, so that one function serves a message both ways. Writing a value outside its range is our own
// fault and throws. Reading one, or reading past the end, fails the stream; from then on it gives zeros.
class BitStream {
 public:
  static BitStream Writing(Bytes& output);
  static BitStream Reading(ByteView input);

  bool IsReading() const { return output == nullptr; }
  bool Ok() const { return !failed; }
  // The bits read or written so far.
  size_t BitCount() const { return position; }
  // Returns whether the stream is still good.
  bool Require(bool condition) { return condition ? !failed : Fail(); }

  void Bits(uint32_t& value, int count);
  // Returns the flag, to guard what follows.
  bool Flag(bool& value);
  // Few bits for a small number: 1 for 0, 3 up to 2, 5 up to 6, and so on.
  void Count(int& value, int max);
  // A step along a row of words, at most `max`, in a code chosen by the step before it (0 before the first).
  void Step(int& value, int max, int previous);
  // The difference from a value that both sides know: its length, in a code chosen by the size of that value, and the
  // bits below its top. A base that is a whole number of thousands expects a difference in whole thousands, and one
  // that holds a float of whole thousandths a difference in thousandths to another such, or to 0. A base of 0 expects
  // either.
  void Delta(int32_t& value, int32_t base);
  // A word of a WorldPosition after the position of its object along the same axis, in thousandths, which it mostly
  // lies near: a word in thousandths as the difference, and a float as the difference of its nearest thousandths and
  // what its bits are past them. Any word comes back as it was.
  void Position(int32_t& value, int32_t reference);
  void Raw(std::span<uint8_t> bytes);
  // Writes `count` bits of what another stream wrote, from its bit `first` on.
  void CopyBits(ByteView written, size_t first, size_t count);

  // A length, then that many bytes: for `std::string` and `Bytes`.
  template <class Container>
  void Sized(Container& bytes, int maxSize) {
    int size = static_cast<int>(bytes.size());
    Count(size, maxSize);
    bytes.resize(size);
    Raw({reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()});
  }

 private:
  BitStream() = default;
  bool Fail();
  void Write(uint64_t value, int count);
  uint64_t Read(int count);
  // A symbol of a prefix code, whose bits go in lowest first (bit_stream.cpp).
  void WriteSymbol(uint32_t code, int length) { Write(code, length); }
  int ReadSymbol(const uint16_t* table);
  uint64_t ReadBelowTop(int width);

  Bytes* output = nullptr;
  ByteView input;
  size_t position = 0;  // in bits
  bool failed = false;
};

}  // namespace tovake
