#pragma once

#include <map>
#include <optional>
#include <type_traits>

#include "platform/json/json.h"

namespace tovake {

// A record names its JSON members once, for both directions:
//
//   struct Friend {
//     std::string id;
//     std::optional<std::string> name;
//     void Map(JsonMapper& json) { json.Required("Id", id)("Name", name); }
//   };
//
// A member may be a bool, number, enumeration (as its number), text, Json, record, optional, vector, or map with text
// keys. Reading ignores unknown members, leaves a field as it is when its member is missing or null, skips the null
// entries of an array, and throws a JsonError that names the member when a type is wrong.
class JsonMapper;

template <class T>
concept JsonRecord = requires(T record, JsonMapper mapper) { record.Map(mapper); };

template <class T>
Json ToJson(const T& value);
template <class T>
T FromJson(const Json& json);

class JsonMapper {
 public:
  template <class T>
  JsonMapper& operator()(const char* name, T& field) {
    if (!source) {
      written.emplace_back(name, ToJson(field));
    } else if (const Json& member = (*source)[name]; !member.IsNull()) {
      try {
        field = FromJson<T>(member);
      } catch (const JsonError& error) {
        throw JsonError(name + std::string(": ") + error.what());
      }
    }
    return *this;
  }

  template <class T>
  JsonMapper& Required(const char* name, T& field) {
    if (source && (*source)[name].IsNull()) throw JsonError(name + std::string(": missing"));
    return (*this)(name, field);
  }

 private:
  template <class T>
  friend Json ToJson(const T&);
  template <class T>
  friend T FromJson(const Json&);

  const Json* source = nullptr;  // none while writing
  Json::Members written;
};

template <class T>
Json ToJson(const T& value) {
  if constexpr (JsonRecord<T>) {
    JsonMapper writer;
    const_cast<T&>(value).Map(writer);  // a writer only reads the fields
    return Json::Object(std::move(writer.written));
  } else if constexpr (std::is_enum_v<T> || (std::is_integral_v<T> && !std::is_same_v<T, bool>)) {
    return static_cast<int64_t>(value);
  } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string> || std::is_same_v<T, Json>) {
    return value;
  } else if constexpr (requires { value.has_value(); }) {
    return value ? ToJson(*value) : Json();
  } else if constexpr (requires { typename T::mapped_type; }) {
    Json::Members members;
    for (const auto& [name, member] : value) members.emplace_back(name, ToJson(member));
    return Json::Object(std::move(members));
  } else {
    Json::Array items;
    for (const auto& item : value) items.push_back(ToJson(item));
    return items;
  }
}

template <class T>
T FromJson(const Json& json) {
  T value{};
  if constexpr (JsonRecord<T>) {
    if (!json.IsObject()) throw JsonError("expected an object");
    JsonMapper reader;
    reader.source = &json;
    value.Map(reader);
  } else if constexpr (std::is_same_v<T, Json>) {
    value = json;
  } else if constexpr (std::is_same_v<T, bool>) {
    value = json.AsBool();
  } else if constexpr (std::is_enum_v<T>) {
    value = static_cast<T>(FromJson<std::underlying_type_t<T>>(json));
  } else if constexpr (std::is_integral_v<T>) {
    if (!std::in_range<T>(json.AsInteger())) throw JsonError("number out of range");
    value = static_cast<T>(json.AsInteger());
  } else if constexpr (std::is_floating_point_v<T>) {
    value = static_cast<T>(json.AsNumber());
  } else if constexpr (std::is_same_v<T, std::string>) {
    value = json.AsString();
  } else if constexpr (requires { value.has_value(); }) {
    if (!json.IsNull()) value = FromJson<typename T::value_type>(json);
  } else if constexpr (requires { typename T::mapped_type; }) {
    for (const auto& [name, member] : json.AsObject()) value[name] = FromJson<typename T::mapped_type>(member);
  } else {
    for (const Json& item : json.AsArray()) {
      if (!item.IsNull()) value.push_back(FromJson<typename T::value_type>(item));
    }
  }
  return value;
}

template <class T>
std::string ToJsonText(const T& value) {
  return ToJson(value).Dump();
}

// None when the text is not JSON of that shape.
template <class T>
std::optional<T> FromJsonText(std::string_view text) {
  try {
    return FromJson<T>(Json::Parse(text));
  } catch (const JsonError&) {
    return std::nullopt;
  }
}

}  // namespace tovake
