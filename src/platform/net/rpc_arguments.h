// The arguments of a remote call: whatever can be replicated, and std::string, which is cut to 64 characters.
#pragma once

#include <vector>

#include "platform/net/word_codec.h"

namespace tovake {

// Only its address matters: it stands for the method.
template <auto Method>
inline char kRpcTag;

std::vector<uint8_t> PackWords(std::span<int32_t> words);
// `words` starts as zeros. False when the bytes are not that many packed words.
bool UnpackWords(std::span<const uint8_t> bytes, std::span<int32_t> words);

template <class Method>
struct RpcSignature;

template <class Class, class... Parameters>
struct RpcSignature<void (Class::*)(Parameters...)> {
  static std::vector<uint8_t> Pack(const std::remove_cvref_t<Parameters>&... arguments) {
    Words words{};
    [[maybe_unused]] int32_t* next = words.data();
    (Codec<Parameters>::Write(arguments, Take<Parameters>(next)), ...);
    return PackWords(words);
  }

  // Does nothing when the bytes are not such arguments.
  template <class Base>
  static void Call(Base& target, void (Class::*method)(Parameters...), std::span<const uint8_t> bytes) {
    Words words{};
    if (!UnpackWords(bytes, words)) return;
    [[maybe_unused]] int32_t* next = words.data();
    // Braces, so that the arguments are read in order.
    std::tuple<std::remove_cvref_t<Parameters>...> arguments{Read<Parameters>(next)...};
    std::apply([&](auto&... each) { (static_cast<Class&>(target).*method)(each...); }, arguments);
  }

 private:
  template <class T>
  static constexpr bool kIsText = std::is_same_v<std::remove_cvref_t<T>, std::string>;
  template <class T>
  using Codec = WordCodec<std::conditional_t<kIsText<T>, NetworkString<64>, std::remove_cvref_t<T>>>;
  using Words = std::array<int32_t, (0 + ... + Codec<Parameters>::kWords)>;

  template <class T>
  static int32_t* Take(int32_t*& next) {
    next += Codec<T>::kWords;
    return next - Codec<T>::kWords;
  }

  template <class T>
  static auto Read(int32_t*& next) {
    const auto value = Codec<T>::Read(Take<T>(next));
    if constexpr (kIsText<T>) {
      return value.ToString();
    } else {
      return value;
    }
  }
};

}  // namespace tovake
