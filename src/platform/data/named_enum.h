// Enumerations that know their members' names, for data files, resource paths and log lines.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// NAMED_ENUM(Fruit, Apple, Pear = 5, Plum) declares `enum class Fruit`. Explicit values must be decimal literals.
#define NAMED_ENUM(Name, ...) TOVAKE_NAMED_ENUM(inline, Name, __VA_ARGS__)
// The same inside a class.
#define NAMED_MEMBER_ENUM(Name, ...) TOVAKE_NAMED_ENUM(friend, Name, __VA_ARGS__)

#define TOVAKE_NAMED_ENUM(linkage, Name, ...)                             \
  enum class Name { __VA_ARGS__ };                                        \
  [[maybe_unused]] linkage const ::tovake::EnumInfo& DescribeEnum(Name) { \
    static const ::tovake::EnumInfo info(#Name, #__VA_ARGS__);            \
    return info;                                                          \
  }                                                                       \
  static_assert(true)

namespace tovake {

struct EnumInfo {
  struct Member {
    std::string_view name;
    int value;
  };

  // Both must be literals; `declaration` is the text between the enumeration's braces.
  EnumInfo(std::string_view name, std::string_view declaration);

  // A value that is no member gives its number.
  std::string NameOf(int value) const;
  std::optional<int> ValueOf(std::string_view memberName) const;

  std::string_view name;
  std::vector<Member> members;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) { DescribeEnum(value); };

template <NamedEnum E>
std::string EnumName(E value) {
  return DescribeEnum(value).NameOf(static_cast<int>(value));
}

template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view name) {
  const std::optional<int> value = DescribeEnum(E{}).ValueOf(name);
  return value ? std::optional(static_cast<E>(*value)) : std::nullopt;
}

// In the order of declaration.
template <NamedEnum E>
std::vector<E> EnumValues() {
  std::vector<E> values;
  for (const EnumInfo::Member& member : DescribeEnum(E{}).members) values.push_back(static_cast<E>(member.value));
  return values;
}

// Whether `value` is one of E's members, as a number read from outside must be before it is taken as an E.
template <NamedEnum E>
bool IsEnumMember(int value) {
  return std::ranges::any_of(DescribeEnum(E{}).members,
                             [&](const EnumInfo::Member& member) { return member.value == value; });
}

template <NamedEnum E>
constexpr bool HasFlag(E flags, E flag) {
  return (static_cast<int>(flags) & static_cast<int>(flag)) == static_cast<int>(flag);
}

template <NamedEnum E>
constexpr E operator|(E a, E b) {
  return static_cast<E>(static_cast<int>(a) | static_cast<int>(b));
}

}  // namespace tovake
