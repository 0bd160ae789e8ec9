#pragma once

#include <fmt/core.h>

#include "platform/net/word_codec.h"

namespace tovake {

class UntypedNetworked {
 public:
  UntypedNetworked() = default;
  UntypedNetworked(const UntypedNetworked&) = delete;
  UntypedNetworked& operator=(const UntypedNetworked&) = delete;

 protected:
  int32_t* Words() const {
    if (!words) ThrowNotSpawned();
    return words;
  }

 private:
  friend class Replica;
  [[noreturn]] void ThrowNotSpawned() const;

  int32_t* words = nullptr;
  const struct NetworkedField* field = nullptr;
};

// A replicated value of a NetworkBehaviour, listed in its Describe with NETWORKED. It reads as a T and is assigned
// like one. Only the host's writes last. Using it before its object is spawned throws; after a despawn it keeps its
// last value, and every spawn starts it afresh.
template <class T>
class Networked : public UntypedNetworked {
 public:
  using Value = T;

  // Lets `->` reach into a value that exists only as words.
  struct Copy {
    T value;
    const T* operator->() const { return &value; }
  };

  Networked() = default;
  explicit Networked(T initial) : initial(initial) {}

  T Get() const { return WordCodec<T>::Read(Words()); }
  operator T() const { return Get(); }
  Copy operator->() const { return {Get()}; }

  Networked& operator=(const T& value) {
    WordCodec<T>::Write(value, Words());
    return *this;
  }
  Networked& operator=(const Networked& other) { return *this = other.Get(); }
  Networked& operator+=(const T& amount) { return *this = static_cast<T>(Get() + amount); }
  Networked& operator-=(const T& amount) { return *this = static_cast<T>(Get() - amount); }

  const T initial{};
};

}  // namespace tovake

// Prints its value for a plain "{}".
template <class T>
struct fmt::formatter<tovake::Networked<T>> {
  constexpr auto parse(format_parse_context& context) { return context.begin(); }
  auto format(const tovake::Networked<T>& networked, format_context& context) const {
    const std::string text = fmt::format("{}", networked.Get());
    return std::copy(text.begin(), text.end(), context.out());
  }
};
