// How a class tells the engine about itself. Include it in source files only.
//
//   void Door::Describe(Type<Door>& type) {
//     type.Extends<Component>().FIELD(speed).OPTIONAL(creak).FIELD(OpenedEvent).METHOD(Open).METHOD(IsOpen);
//   }
//   REGISTER_TYPE(Door);
#pragma once

#include <stdexcept>

#include "platform/data/asset.h"
#include "platform/data/codec.h"

// A field that data sets and copies take over. If it is a Ref or MemberRef, data has to set it.
#define FIELD(name) Field(#name, TOVAKE_MEMBER(name), false)
// The same for a reference that may stay unset.
#define OPTIONAL(name) Field(#name, TOVAKE_MEMBER(name), true)
// A method that an EventList can call or a MemberRef can read. For an overloaded one, or to adapt one, give a lambda:
// Method("Flash", [](Flasher& self) { self.Flash(); }).
#define METHOD(name) Method(#name, TOVAKE_MEMBER(name))
// Needs the Describe function's parameter to be called `type`.
#define TOVAKE_MEMBER(name) ::tovake::Member<&std::remove_reference_t<decltype(type)>::Self::name>()

// Lets data files name a component or asset class, by the name given here.
#define REGISTER_TYPE(...)                                                   \
  [[maybe_unused]] static const bool TOVAKE_JOIN(kRegistered, __COUNTER__) = \
      ::tovake::RegisterClass<__VA_ARGS__>(#__VA_ARGS__)
#define TOVAKE_JOIN(a, b) TOVAKE_JOIN_EXPANDED(a, b)
#define TOVAKE_JOIN_EXPANDED(a, b) a##b

namespace tovake {

template <auto Pointer>
struct Member {};

template <class T>
const TypeInfo& TypeOf();

// A plain struct or class with a Describe function. In data it is a map of its fields.
template <class T>
concept Record = std::is_class_v<T> && requires { &T::Describe; } && !std::is_base_of_v<Object, T>;

// A record may also have a short form for when data gives no map: `void ReadShortForm(const Node&, Reader&)`.
template <Record T>
struct Codec<T> {
  static void Read(T& value, const Node& node, Reader& reader) {
    if constexpr (requires { value.ReadShortForm(node, reader); }) {
      if (node.IsScalar() || node.IsList()) return value.ReadShortForm(node, reader);
    }
    TypeOf<T>().ReadFields(&value, node, reader);
  }
  static void Visit(T& value, LinkVisitor& visitor) { TypeOf<T>().VisitLinks(&value, visitor); }
  static const char* FindUnset(T& value) { return TypeOf<T>().FindUnset(&value); }
};

template <Readable T>
constexpr ValueOps MakeValueOps() {
  ValueOps ops{
      .type = kTypeId<T>,
      .read = [](void* value, const Node& node, Reader& reader) { ReadValue(*static_cast<T*>(value), node, reader); },
      .copy = [](void* to, const void* from) { *static_cast<T*>(to) = *static_cast<const T*>(from); },
      .isEventList = kIsEventList<T>};
  if constexpr (HoldsLinks<T>) {
    ops.visit = [](void* value, LinkVisitor& visitor) { VisitValue(*static_cast<T*>(value), visitor); };
  }
  if constexpr (requires { &Codec<T>::FindUnset; }) {
    ops.findUnset = [](void* value) { return Codec<T>::FindUnset(*static_cast<T*>(value)); };
  }
  return ops;
}

template <class T>
inline constexpr ValueOps kValueOps = MakeValueOps<T>();

// The same, able to make a value as well, which only the constant of a call needs.
template <class T>
inline constexpr ValueOps kConstantOps = [] {
  ValueOps ops = kValueOps<T>;
  ops.make = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
  return ops;
}();

// The builder handed to Describe. What it records is inherited by derived classes.
template <class T>
class Type {
 public:
  using Self = T;

  explicit Type(TypeInfo& info) : info(info) {}

  // Names the direct base class. Every component's and asset's Describe starts with it.
  template <class Base>
  Type& Extends() {
    info.base = &TypeOf<Base>();
    info.toBase = [](void* self) -> void* { return static_cast<Base*>(static_cast<T*>(self)); };
    return *this;
  }

  template <auto Pointer>
  Type& Field(const char* name, Member<Pointer>, bool optional) {
    using Value = std::remove_reference_t<decltype(std::declval<T&>().*Pointer)>;
    static_assert(Readable<Value>, "A field needs a Codec, a NAMED_ENUM or a Describe function of its own");
    info.fields.push_back(
        {name, [](void* self) -> void* { return &(static_cast<T*>(self)->*Pointer); }, &kValueOps<Value>, optional});
    return *this;
  }

  template <auto Pointer>
  Type& Method(const char* name, Member<Pointer>) {
    return AddMethod<Pointer>(name, Pointer);
  }
  template <class Lambda>
  Type& Method(const char* name, Lambda) {
    return AddMethod<Lambda{}>(name, +Lambda{});
  }

  // The method described last only changes what is seen or heard: a program that shows nothing leaves out its wires.
  Type& OnlyShows() {
    info.methods.back().onlyShows = true;
    return *this;
  }

  template <std::derived_from<TypeTrait> Trait>
  Type& With(Trait trait) {
    info.traits.push_back(std::make_shared<Trait>(std::move(trait)));
    return *this;
  }

 private:
  template <auto Function, class Result, class Class, class... Params>
  Type& AddMethod(const char* name, Result (Class::*)(Params...)) {
    return AddCall<Function, Result, Params...>(name, std::index_sequence_for<Params...>());
  }
  template <auto Function, class Result, class Class, class... Params>
  Type& AddMethod(const char* name, Result (Class::*)(Params...) const) {
    return AddCall<Function, Result, Params...>(name, std::index_sequence_for<Params...>());
  }
  template <auto Function, class Result, class Class, class... Params>
  Type& AddMethod(const char* name, Result (*)(Class&, Params...)) {
    return AddCall<Function, Result, Params...>(name, std::index_sequence_for<Params...>());
  }

  // A pointer or a changeable reference stands for something at run time, never for a value in data.
  template <class Value>
  static constexpr bool IsDataValue() {
    if constexpr (std::is_lvalue_reference_v<Value> && !std::is_const_v<std::remove_reference_t<Value>>) {
      return false;
    } else {
      return Readable<std::remove_cvref_t<Value>>;
    }
  }

  template <auto Function, class Result, class... Params, size_t... Index>
  Type& AddCall(const char* name, std::index_sequence<Index...>) {
    constexpr bool kGivesObject = std::is_convertible_v<Result, Object*>;
    constexpr bool kIsGetter = sizeof...(Params) == 0 && (kGivesObject || IsDataValue<Result>());
    using Stored = std::conditional_t<kGivesObject, Object*, std::remove_cvref_t<Result>>;

    MethodInfo method{.name = name, .parameters = {kTypeId<Params>...}};
    method.call = [](Object& self, [[maybe_unused]] PackedArguments arguments, [[maybe_unused]] void* result) {
      if constexpr (kIsGetter) {
        const Stored value = std::invoke(Function, static_cast<T&>(self));
        if (result) *static_cast<Stored*>(result) = value;
      } else {
        static_cast<void>(std::invoke(Function, static_cast<T&>(self),
                                      *static_cast<std::remove_reference_t<Params>*>(arguments[Index])...));
      }
    };
    if constexpr (kIsGetter) method.result = kTypeId<Stored>;
    if constexpr (sizeof...(Params) == 1 && (IsDataValue<Params>() && ...)) {
      method.constantOps = (&kConstantOps<std::remove_cvref_t<Params>>, ...);
    }
    info.methods.push_back(std::move(method));
    return *this;
  }

  TypeInfo& info;
};

// A class without a Describe of its own extends the class whose Describe it inherits.
template <class T, class Describer>
TypeInfo DescribeClass(void (*describe)(Type<Describer>&)) {
  TypeInfo info{.name = ClassName(typeid(T))};
  Type<T> type(info);
  if constexpr (std::is_same_v<T, Describer>) {
    describe(type);
  } else {
    type.template Extends<Describer>();
  }
  if (std::is_base_of_v<Object, T> && !std::is_same_v<T, Object> && !info.base) {
    throw std::logic_error(info.name + "::Describe must name its base class with Extends");
  }
  return info;
}

template <class T>
const TypeInfo& TypeOf() {
  static const TypeInfo info = DescribeClass<T>(&T::Describe);
  return info;
}

template <std::derived_from<Object> T>
bool RegisterClass(const char* name) {
  RegisteredType type{name, &typeid(T), &TypeOf<T>, []() -> Object* { return new T; }, nullptr};
  if constexpr (requires { T::kFileExtension; }) type.fileExtension = T::kFileExtension;
  return RegisterType(type);
}

}  // namespace tovake
