// How values become the 32-bit words that are replicated. Booleans, integers, enums, floats, vectors, WorldPosition,
// NetworkString and std::array are known here; a record of them says what it holds:
//
//   struct DashingState {
//     NetworkString<16> dashId;
//     int startTick = 0;
//     auto Fields() { return std::tie(dashId, startTick); }
//   };
//
// A float or vector on its own travels in thousandths. Inside a record it keeps every bit, except in an input record.
#pragma once

#include <array>
#include <bit>
#include <span>
#include <tuple>
#include <type_traits>

#include "platform/math/math.h"
#include "platform/net/session_types.h"

namespace tovake {

// Rounds half away from zero, and saturates.
int32_t ToThousandths(float value);
inline float FromThousandths(int32_t count) { return static_cast<float>(count * 0.001); }

// Copies whole, valid UTF-8 characters, at most `maxCharacters`, and fills the rest of `storage` with zeros.
void StoreText(std::string_view text, int maxCharacters, std::span<char> storage);

// A text of at most N characters; a longer one is cut.
template <int N>
class NetworkString {
 public:
  NetworkString() = default;
  NetworkString(std::string_view text) { StoreText(text, N, bytes); }
  NetworkString(const std::string& text) : NetworkString(std::string_view(text)) {}
  NetworkString(const char* text) : NetworkString(std::string_view(text)) {}

  std::string_view View() const& { return {bytes.data(), std::find(bytes.begin(), bytes.end(), '\0')}; }
  std::string_view View() && = delete;
  std::string ToString() const { return std::string(View()); }
  bool operator==(const NetworkString&) const = default;

 private:
  template <class, bool>
  friend struct WordCodec;

  std::array<char, N * 4> bytes{};
};

// A position in the world that mostly lies near the object that holds it, such as where it last hit something or was
// hit. It is a Vec3 in all but how it travels: as the difference from its object's own position, which costs a few
// bits where it lies near.
struct WorldPosition : Vec3 {
  WorldPosition() = default;
  WorldPosition(const Vec3& position) : Vec3(position) {}
};

// Where a row of words holds WorldPositions: the first word of each, in order, and at most kMax of them. Words past
// those travel as any others.
struct PositionWords {
  static constexpr int kMax = 4;

  void Add(int firstWord) {
    if (count < kMax) firstWords[count++] = static_cast<uint16_t>(firstWord);
  }
  std::span<const uint16_t> View() const { return std::span(firstWords).first(count); }
  bool operator==(const PositionWords&) const = default;

  std::array<uint16_t, kMax> firstWords{};
  int count = 0;
};

// `Read` takes any words at all, since they may come from anybody.
template <class T, bool kExact = false>
struct WordCodec;

template <class T, bool kExact>
  requires(std::is_integral_v<T> || std::is_enum_v<T>) && (sizeof(T) <= 4)
struct WordCodec<T, kExact> {
  static constexpr int kWords = 1;
  static void Write(T value, int32_t* words) { *words = static_cast<int32_t>(value); }
  static T Read(const int32_t* words) { return static_cast<T>(*words); }
};

template <bool kExact>
struct WordCodec<float, kExact> {
  static constexpr int kWords = 1;
  static void Write(float value, int32_t* words) {
    *words = kExact ? std::bit_cast<int32_t>(value) : ToThousandths(value);
  }
  static float Read(const int32_t* words) {
    if (!kExact) return FromThousandths(*words);
    // What is not a number, or would stop being one when squared, reads as zero.
    const auto value = std::bit_cast<float>(*words);
    return std::abs(value) <= 1e9f ? value : 0;
  }
};

// A row of `kCount` elements.
template <class T, class Element, int kCount, bool kExact>
struct RowCodec {
  using Each = WordCodec<Element, kExact>;
  static constexpr int kWords = kCount * Each::kWords;
  static void Write(const T& row, int32_t* words) {
    for (int i = 0; i < kCount; ++i) Each::Write(row[i], words + i * Each::kWords);
  }
  static T Read(const int32_t* words) {
    T row{};
    for (int i = 0; i < kCount; ++i) row[i] = Each::Read(words + i * Each::kWords);
    return row;
  }
};

template <bool kExact>
struct WordCodec<Vec2, kExact> : RowCodec<Vec2, float, 2, kExact> {};
template <bool kExact>
struct WordCodec<Vec3, kExact> : RowCodec<Vec3, float, 3, kExact> {};
template <bool kExact>
struct WordCodec<WorldPosition, kExact> : RowCodec<WorldPosition, float, 3, kExact> {};
template <class T, size_t N, bool kExact>
struct WordCodec<std::array<T, N>, kExact> : RowCodec<std::array<T, N>, T, N, kExact> {};

template <int N, bool kExact>
struct WordCodec<NetworkString<N>, kExact> {
  static constexpr int kWords = N;
  static void Write(const NetworkString<N>& text, int32_t* words) {
    std::ranges::copy(std::bit_cast<std::array<int32_t, N>>(text.bytes), words);
  }
  static NetworkString<N> Read(const int32_t* words) {
    return std::string_view(reinterpret_cast<const char*>(words), N * 4);
  }
};

// The fields of a record, one after the other. Its floats keep every bit unless `kExactFloats` is false.
template <class T, bool kExactFloats>
struct RecordCodec {
  template <class Field>
  using Of = WordCodec<std::remove_cvref_t<Field>, kExactFloats>;

  static constexpr int kWords = []<class... Fields>(std::tuple<Fields...>*) {
    return (Of<Fields>::kWords + ...);
  }(static_cast<decltype(std::declval<T&>().Fields())*>(nullptr));

  static void Write(T record, int32_t* words) {
    ForEachField(record, [&]<class Field>(Field& field) {
      Of<Field>::Write(field, words);
      words += Of<Field>::kWords;
    });
  }
  static T Read(const int32_t* words) {
    T record{};
    ForEachField(record, [&]<class Field>(Field& field) {
      field = Of<Field>::Read(words);
      words += Of<Field>::kWords;
    });
    return record;
  }

 private:
  static void ForEachField(T& record, auto visit) {
    std::apply([&](auto&... fields) { (visit(fields), ...); }, record.Fields());
  }
};

template <class T, bool kExact>
  requires requires(T record) { record.Fields(); }
struct WordCodec<T, kExact> : RecordCodec<T, true> {};

// Adds where a value of T holds WorldPositions, alone or in a record, to `found`, from its word `first` on.
template <class T>
void FindPositionWords(PositionWords& found, int first = 0) {
  if constexpr (std::is_same_v<T, WorldPosition>) {
    found.Add(first);
  } else if constexpr (requires(T record) { record.Fields(); }) {
    [&]<class... Fields>(std::tuple<Fields...>*) {
      ((FindPositionWords<std::remove_cvref_t<Fields>>(found, first),
        first += WordCodec<std::remove_cvref_t<Fields>, true>::kWords),
       ...);
    }(static_cast<decltype(std::declval<T&>().Fields())*>(nullptr));
  }
}

// The input of a tick. Its floats travel in thousandths, as they are rounded where the input is taken: the client's
// own prediction reads them back as the host does, and a stick that moves a little is a small difference.
template <class Input>
using InputCodec =
    std::conditional_t<requires(Input input) { input.Fields(); }, RecordCodec<Input, false>, WordCodec<Input>>;

}  // namespace tovake
