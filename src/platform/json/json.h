#pragma once

#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tovake {

// Text that is not JSON, or a value of another type than the one asked for.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A JSON value. Objects keep their members in the order given. To read and write records, see json_mapping.h.
class Json {
 public:
  using Array = std::vector<Json>;
  using Members = std::vector<std::pair<std::string, Json>>;

  Json() = default;
  Json(std::same_as<bool> auto flag) : value(flag) {}
  Json(int number) : value(int64_t{number}) {}
  Json(int64_t number) : value(number) {}
  Json(double number) : value(number) {}
  // Written with the fewest digits that read back as the same float: 0.1, not 0.10000000149.
  Json(float number);
  Json(const char* text) : value(std::string(text)) {}
  Json(std::string text) : value(std::move(text)) {}
  Json(Array items) : value(std::move(items)) {}

  static Json Object(Members members = {});

  // Throws on malformed text, invalid UTF-8 and nesting deeper than any of our records.
  static Json Parse(std::string_view text);
  // Compact. Bytes that are not UTF-8 become U+FFFD.
  std::string Dump() const;

  bool IsNull() const { return std::holds_alternative<std::monostate>(value); }
  bool IsBool() const { return std::holds_alternative<bool>(value); }
  bool IsInteger() const { return std::holds_alternative<int64_t>(value); }
  bool IsNumber() const { return IsInteger() || std::holds_alternative<double>(value); }
  bool IsString() const { return std::holds_alternative<std::string>(value); }
  bool IsArray() const { return std::holds_alternative<Array>(value); }
  bool IsObject() const { return std::holds_alternative<Members>(value); }

  // Each throws when the value has another type.
  bool AsBool() const;
  int64_t AsInteger() const;
  double AsNumber() const;
  const std::string& AsString() const;
  const Array& AsArray() const;
  const Members& AsObject() const;

  // Null when there is no such member, or this is not an object.
  const Json& operator[](std::string_view name) const;
  // Adds or replaces a member. Null becomes an object first.
  Json& Set(std::string_view name, Json member);

  bool operator==(const Json& other) const;

 private:
  std::variant<std::monostate, bool, int64_t, double, std::string, Array, Members> value;
};

}  // namespace tovake
