// How each type of value is read from data. To add a type, specialise Codec with:
//   static void Read(T&, const Node&, Reader&);
//   static void Visit(T&, LinkVisitor&);   only if it holds references or wiring
//   static const char* FindUnset(T&);      only if it has to be set: none when it is, else "" or an inner field's name
#pragma once

#include <array>
#include <concepts>
#include <limits>
#include <optional>

#include "platform/data/dictionary.h"
#include "platform/data/named_enum.h"
#include "platform/data/reader.h"
#include "platform/math/color.h"
#include "platform/math/curve.h"
#include "platform/math/math.h"
#include "platform/scene/layers.h"

namespace tovake {

// A type that has no specialisation lacks a Read and so fails Readable, which lets templates test
// for it.
template <class T>
struct Codec {};

template <class T>
concept Readable = requires { &Codec<T>::Read; };
// Wrappers such as optional and array pass even when their contents hold no links; VisitValue then
// does nothing for each element.
template <class T>
concept HoldsLinks = requires(T& value, LinkVisitor& visitor) { Codec<T>::Visit(value, visitor); };

template <class T>
void ReadValue(T& value, const Node& node, Reader& reader) {
  Codec<T>::Read(value, node, reader);
}

template <class T>
void VisitValue([[maybe_unused]] T& value, [[maybe_unused]] LinkVisitor& visitor) {
  // For a type without links this compiles to nothing, so containers can call it for any element
  // type.
  if constexpr (HoldsLinks<T>) Codec<T>::Visit(value, visitor);
}

// Both limits are themselves allowed.
int64_t ReadInteger(const Node& node, int64_t min, int64_t max);
// A member's name, or a list of flags.
int ReadEnum(const Node& node, const EnumInfo& info);
int ReadLayer(const Node& node);

template <class T>
struct PlainCodec {
  // Only declared here: a new plain type needs its Parse and its instantiation in codec.cpp as
  // well as a specialisation below.
  static void Read(T& value, const Node& node, Reader& reader);
};

// clang-format off
template <> struct Codec<bool> : PlainCodec<bool> {};
template <> struct Codec<float> : PlainCodec<float> {};
template <> struct Codec<double> : PlainCodec<double> {};
template <> struct Codec<std::string> : PlainCodec<std::string> {};
template <> struct Codec<Vec2> : PlainCodec<Vec2> {};            // [x, y], or one number for all
template <> struct Codec<Vec3> : PlainCodec<Vec3> {};
template <> struct Codec<Vec4> : PlainCodec<Vec4> {};
template <> struct Codec<Vec2Int> : PlainCodec<Vec2Int> {};
template <> struct Codec<Quat> : PlainCodec<Quat> {};            // [pitch, yaw, roll]
template <> struct Codec<Color> : PlainCodec<Color> {};          // "#rrggbb", [r, g, b, a] or ["#rrggbb", a]
template <> struct Codec<Curve> : PlainCodec<Curve> {};          // [[time, value], ...], {smooth: [...]} or a number
template <> struct Codec<LayerMask> : PlainCodec<LayerMask> {};  // a name, a list of names, or All
// clang-format on

template <std::integral T>
struct Codec<T> {
  // bool is an integral type too, but its full specialisation above is preferred, so it does not
  // get here.
  static void Read(T& value, const Node& node, Reader&) {
    // ReadInteger works in int64_t, so the upper limit for uint64_t is cut to the largest int64_t.
    // A uint8_t gets 0 to 255 and an int8_t -128 to 127.
    constexpr auto kMax = std::min<uint64_t>(std::numeric_limits<T>::max(), std::numeric_limits<int64_t>::max());
    value = static_cast<T>(ReadInteger(node, std::numeric_limits<T>::min(), kMax));
  }
};

template <NamedEnum E>
struct Codec<E> {
  static void Read(E& value, const Node& node, Reader&) { value = static_cast<E>(ReadEnum(node, DescribeEnum(E{}))); }
};

template <Readable T>
struct Codec<std::optional<T>> {
  static void Read(std::optional<T>& value, const Node& node, Reader& reader) {
    // Null in the data clears a default that the field had. Any other node is read into a fresh T,
    // not over the old value.
    value.reset();
    if (!node.IsNull()) ReadValue(value.emplace(), node, reader);
  }
  static void Visit(std::optional<T>& value, LinkVisitor& visitor) {
    if (value) VisitValue(*value, visitor);
  }
};

template <Readable T>
struct Codec<std::vector<T>> {
  static void Read(std::vector<T>& values, const Node& node, Reader& reader) {
    // The data replaces a default list and does not add to it.
    values.clear();
    for (const Node& item : node.List()) {
      T value{};
      ReadValue(value, item, reader);
      values.push_back(std::move(value));
    }
  }
  // The constraint makes a vector of plain values fail HoldsLinks, so a visit does not walk
  // through it.
  static void Visit(std::vector<T>& values, LinkVisitor& visitor)
    requires HoldsLinks<T>
  {
    for (T& value : values) VisitValue(value, visitor);
  }
};

template <Readable T, size_t Size>
struct Codec<std::array<T, Size>> {
  static void Read(std::array<T, Size>& values, const Node& node, Reader& reader) {
    if (node.List().size() != Size) node.Fail("expected a list of " + std::to_string(Size));
    // Elements are read in place, so whatever their codec leaves alone keeps its earlier value.
    for (size_t i = 0; i < Size; ++i) ReadValue(values[i], node.items[i], reader);
  }
  static void Visit(std::array<T, Size>& values, LinkVisitor& visitor) {
    for (T& value : values) VisitValue(value, visitor);
  }
};

template <Readable Key, Readable Value>
struct Codec<Dictionary<Key, Value>> {
  static void Read(Dictionary<Key, Value>& dictionary, const Node& node, Reader& reader) {
    dictionary.clear();
    for (const Node& entry : node.Map()) {
      Key key{};
      // Keys go through their own codec, so they can be enum members or numbers as well as text.
      ReadValue(key, entry.KeyNode(), reader);
      // Compares keys after conversion, and has to come before dictionary[key], which makes the
      // entry.
      if (dictionary.Contains(key)) entry.Fail("duplicate key '" + entry.key + "'");
      ReadValue(dictionary[key], entry, reader);
    }
  }
  static void Visit(Dictionary<Key, Value>& dictionary, LinkVisitor& visitor) {
    for (auto& [key, value] : dictionary) {
      VisitValue(key, visitor);
      VisitValue(value, visitor);
    }
  }
};

template <class T>
struct Codec<Ref<T>> {
  static void Read(Ref<T>& ref, const Node& node, Reader& reader) {
    // Anything that is not a T, null included, leaves the reference empty, and FindUnset then
    // reports it.
    ref = dynamic_cast<T*>(reader.ReadReference(node, WantedClass::Of<T>()));
  }
  static void Visit(Ref<T>& ref, LinkVisitor& visitor) { visitor.Visit(ref); }
  static const char* FindUnset(Ref<T>& ref) { return ref ? nullptr : ""; }
};

// A list of calls, or just one.
std::vector<Binding> ReadCalls(const Node& node, Reader& reader, std::span<const TypeId> arguments);

template <class... Args>
struct Codec<EventList<Args...>> {
  static void Read(EventList<Args...>& list, const Node& node, Reader& reader) {
    // One id for each argument type, in order: EventList<int, float> passes two and EventList<> an
    // empty span. The array lives only until ReadCalls returns, so the span must not be kept.
    list.bindings = ReadCalls(node, reader, std::array<TypeId, sizeof...(Args)>{kTypeId<Args>...});
  }
  static void Visit(EventList<Args...>& list, LinkVisitor& visitor) {
    for (Binding& binding : list.bindings) visitor.Visit(binding);
  }
};

template <class T>
struct Codec<MemberRef<T>> {
  static void Read(MemberRef<T>& member, const Node& node, Reader& reader) {
    member.binding = reader.ReadMember(node, kTypeId<T>);
  }
  // The member is held as a Binding, like a call in an event, so its links are visited in the same
  // way.
  static void Visit(MemberRef<T>& member, LinkVisitor& visitor) { visitor.Visit(member.binding); }
  static const char* FindUnset(MemberRef<T>& member) { return member ? nullptr : ""; }
};

}  // namespace tovake
