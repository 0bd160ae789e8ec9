/*
 * Parses, holds and writes JSON values, leaving the text itself to nlohmann::json. Parse drives
 * TreeBuilder, which assembles the tree from parser events on a stack of open containers; Dump
 * goes the other way, copying the tree into the library's ordered type. Typed reads go through
 * Expect and throw on a mismatch, while lookup by name answers null instead.
 */
#include "platform/json/json.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace tovake {
namespace {

constexpr size_t kMaxDepth = 32;

// Builds the tree straight from the parser's events, so that depth is bounded before anything recurses over it.
class TreeBuilder final : public nlohmann::json::json_sax_t {
 public:
  Json root;

  bool null() override { return Add({}); }
  bool boolean(bool flag) override { return Add(flag); }
  bool number_integer(int64_t number) override { return Add(number); }
  bool number_unsigned(uint64_t number) override {
    // Integers are held as int64_t. One above 9223372036854775807 becomes a double and may lose
    // its low digits.
    return std::in_range<int64_t>(number) ? Add(static_cast<int64_t>(number)) : Add(static_cast<double>(number));
  }
  bool number_float(double number, const std::string&) override { return Add(number); }
  bool string(std::string& text) override { return Add(std::move(text)); }
  bool binary(binary_t&) override { return false; }
  bool start_object(size_t) override { return Open(true); }
  bool start_array(size_t) override { return Open(false); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(std::string& name) override {
    // The null holds the place until Add fills it with the value that follows. A name that occurs
    // twice makes two members, of which operator[] finds the first.
    open.back().members.emplace_back(std::move(name), Json());
    return true;
  }

  // The library's own message quotes the input, which may hold a password.
  bool parse_error(size_t position, const std::string&, const nlohmann::json::exception&) override {
    throw JsonError("not valid JSON at byte " + std::to_string(position));
  }

 private:
  struct Container {
    bool isObject;
    Json::Array items;
    Json::Members members;
  };

  bool Open(bool isObject) {
    // 32 containers may be open at once and the next one throws. This bounds the recursion of
    // ToLibrary over parsed trees, though not over trees built in code.
    if (open.size() == kMaxDepth) throw JsonError("JSON nested too deeply");
    open.push_back({isObject});
    return true;
  }

  bool Close() {
    // The container must leave the stack before Add runs, so that Add sees its parent on top, or
    // an empty stack for the root.
    Container done = std::move(open.back());
    open.pop_back();
    return Add(done.isObject ? Json::Object(std::move(done.members)) : Json(std::move(done.items)));
  }

  bool Add(Json value) {
    if (open.empty()) {
      root = std::move(value);
    } else if (open.back().isObject) {
      open.back().members.back().second = std::move(value);
    } else {
      open.back().items.push_back(std::move(value));
    }
    return true;
  }

  std::vector<Container> open;
};

nlohmann::ordered_json ToLibrary(const Json& json) {
  using Library = nlohmann::ordered_json;
  if (json.IsBool()) return json.AsBool();
  // Must precede IsNumber, which is true for integers too: 5 would otherwise be written as 5.0.
  if (json.IsInteger()) return json.AsInteger();
  if (json.IsNumber()) return json.AsNumber();
  if (json.IsString()) return json.AsString();
  if (json.IsArray()) {
    Library::array_t items;
    for (const Json& item : json.AsArray()) items.push_back(ToLibrary(item));
    return items;
  }
  if (json.IsObject()) {
    Library::object_t members;
    members.reserve(json.AsObject().size());
    for (const auto& [name, member] : json.AsObject()) members.emplace_back(name, ToLibrary(member));
    return members;
  }
  return nullptr;
}

template <class T>
const T& Expect(const auto& value, const char* what) {
  if (const T* held = std::get_if<T>(&value)) return *held;
  throw JsonError(std::string("expected ") + what);
}

}  // namespace

Json::Json(float number) {
  char digits[32];
  double widened = 0;
  // to_chars without a precision gives the shortest text that identifies the float, well within 32
  // characters; reading it back yields the double nearest to that text.
  std::from_chars(digits, std::to_chars(digits, std::end(digits), number).ptr, widened);
  value = widened;
}

Json Json::Object(Members members) {
  Json json;
  json.value = std::move(members);
  return json;
}

Json Json::Parse(std::string_view text) {
  TreeBuilder builder;
  // The result needs no check because parse_error throws. Text left over after the first value is
  // an error as well.
  nlohmann::json::sax_parse(text, &builder);
  return std::move(builder.root);
}

std::string Json::Dump() const {
  // The library's default handler would throw its own exception on invalid UTF-8. NaN and infinity
  // come out as null.
  return ToLibrary(*this).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool Json::AsBool() const { return Expect<bool>(value, "true or false"); }
int64_t Json::AsInteger() const { return Expect<int64_t>(value, "a whole number"); }
double Json::AsNumber() const {
  return IsInteger() ? static_cast<double>(AsInteger()) : Expect<double>(value, "a number");
}
const std::string& Json::AsString() const { return Expect<std::string>(value, "a text"); }
const Json::Array& Json::AsArray() const { return Expect<Array>(value, "an array"); }
const Json::Members& Json::AsObject() const { return Expect<Members>(value, "an object"); }

const Json& Json::operator[](std::string_view name) const {
  // Static, so the returned reference outlives the call and a chain such as json["a"]["b"] gives
  // null when "a" is missing.
  static const Json kNull;
  if (!IsObject()) return kNull;
  for (const auto& [key, member] : AsObject()) {
    if (key == name) return member;
  }
  return kNull;
}

Json& Json::Set(std::string_view name, Json member) {
  if (IsNull()) value = Members();
  if (!IsObject()) throw JsonError("expected an object");
  auto& members = std::get<Members>(value);
  const auto old = std::ranges::find(members, name, &Members::value_type::first);
  if (old == members.end()) {
    members.emplace_back(name, std::move(member));
  } else {
    // A replaced member keeps its place in the order.
    old->second = std::move(member);
  }
  return *this;
}

// Types must match as well as values, so 1 differs from 1.0, and objects with the same members in
// another order differ.
bool Json::operator==(const Json& other) const { return value == other.value; }

}  // namespace tovake
