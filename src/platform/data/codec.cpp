/*
 * Converts nodes of parsed data to values. Overloads of Parse handle the plain types, and those
 * for compound values call the overloads of their parts, so an error is reported at the item that
 * caused it. PlainCodec::Read leads the header's templates here, while integers, enums, layers and
 * calls have functions of their own.
 */
#include "platform/data/codec.h"

#include <fmt/core.h>

#include "platform/scene/application.h"
#include "platform/text/strings.h"

namespace tovake {
namespace {

// Relies on Fail not returning, since the empty optional would be dereferenced next.
template <class T>
T Expect(const std::optional<T>& value, const Node& node, std::string_view expected) {
  if (!value) node.Fail(fmt::format("'{}' is not {}", node.text, expected));
  return *value;
}

// A list's items, or the node alone when it is not a list.
std::span<const Node> OneOrMany(const Node& node) {
  return node.IsList() || node.IsNull() ? std::span(node.items) : std::span(&node, 1);
}

void Parse(bool& value, const Node& node) { value = Expect(ParseBool(node.Scalar()), node, "true or false"); }
void Parse(float& value, const Node& node) { value = Expect(ParseFloat(node.Scalar()), node, "a number"); }
void Parse(double& value, const Node& node) { value = Expect(ParseDouble(node.Scalar()), node, "a number"); }
void Parse(int& value, const Node& node) { value = Expect(ParseInt(node.Scalar()), node, "a whole number"); }
void Parse(std::string& value, const Node& node) { value = node.IsNull() ? "" : node.Scalar(); }

// A single number is parsed again for each component, so 2 as a Vec3 gives (2, 2, 2).
template <int Size, class Element>
void Parse(glm::vec<Size, Element>& value, const Node& node) {
  if (!node.IsScalar() && node.List().size() != Size) node.Fail(fmt::format("expected {} numbers", Size));
  for (int i = 0; i < Size; ++i) Parse(value[i], node.IsScalar() ? node : node.items[static_cast<size_t>(i)]);
}

void Parse(Quat& value, const Node& node) {
  if (node.List().size() != 3) node.Fail("a rotation is [pitch, yaw, roll] in degrees");
  Vec3 degrees;
  Parse(degrees, node);
  value = Euler(degrees);
}

void Parse(Color& value, const Node& node) {
  const size_t count = node.IsList() ? node.items.size() : 0;
  if (node.IsScalar()) {
    value = Expect(Color::FromHex(node.text), node, "a colour such as \"#ff8800\"");
  } else if (count == 2) {
    Parse(value, node.items[0]);
    // Alpha has to come second, because the first item is read as a whole colour and overwrites
    // it: ["#ff8800", 0.5] ends with an alpha of 0.5.
    Parse(value.a, node.items[1]);
  } else if (count == 3 || count == 4) {
    // With three numbers, alpha keeps the default of Color, not what the value held before.
    value = {};
    float* const channels[] = {&value.r, &value.g, &value.b, &value.a};
    for (size_t i = 0; i < count; ++i) Parse(*channels[i], node.items[i]);
  } else {
    node.Fail("a colour is \"#rrggbb\" (in quotes), [r, g, b, a] or [colour, a]");
  }
}

void Parse(Curve& value, const Node& node) {
  if (node.IsScalar()) {
    // Constant supplies the one key whose value is then parsed in place.
    value = Curve::Constant(0);
    return Parse(value.keys[0].value, node);
  }

  const Node* smooth = node.items.size() == 1 ? node.Find("smooth") : nullptr;
  std::vector<Curve::Key> keys;
  bool hasTangents = false;
  for (const Node& item : (smooth ? *smooth : node).List()) {
    const size_t count = item.List().size();
    if (count != 2 && count != 4) item.Fail("a key is [time, value] or [time, value, slope in, slope out]");
    Curve::Key key;
    float* const parts[] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
    for (size_t i = 0; i < count; ++i) Parse(*parts[i], item.items[i]);
    // Only a step back in time fails; two keys may share a time.
    if (!keys.empty() && key.time < keys.back().time) item.Fail("a curve's keys must be in order of time");
    hasTangents |= count == 4;
    keys.push_back(key);
  }
  // One key with slopes makes the whole curve keep its keys as written: in [[0, 0], [1, 5, 0, 0]]
  // the first key has the default tangents, not linear ones. `smooth` is tested first and so takes
  // precedence.
  value = smooth ? Curve::Smooth(keys) : hasTangents ? Curve{keys} : Curve::Linear(keys);
}

void Parse(LayerMask& value, const Node& node) {
  value = {};
  for (const Node& item : OneOrMany(node)) {
    value = value | (item.Scalar() == "All" ? LayerMask::All() : LayerMask::Of(ReadLayer(item)));
  }
}

}  // namespace

template <class T>
void PlainCodec<T>::Read(T& value, const Node& node, Reader&) {
  Parse(value, node);
}

// Other files see no body for Read, so a type that is used but missing from this list fails to
// link.
template struct PlainCodec<bool>;
template struct PlainCodec<float>;
template struct PlainCodec<double>;
template struct PlainCodec<std::string>;
template struct PlainCodec<Vec2>;
template struct PlainCodec<Vec3>;
template struct PlainCodec<Vec4>;
template struct PlainCodec<Vec2Int>;
template struct PlainCodec<Quat>;
template struct PlainCodec<Color>;
template struct PlainCodec<Curve>;
template struct PlainCodec<LayerMask>;

int64_t ReadInteger(const Node& node, int64_t min, int64_t max) {
  // Parsing at 64 bits before the range check lets 300 for an 8-bit unsigned field fail, where a
  // cast would wrap it to 44.
  const int64_t value = Expect(ParseInt64(node.Scalar()), node, "a whole number");
  if (value < min || value > max) node.Fail(fmt::format("{} is not between {} and {}", value, min, max));
  return value;
}

int ReadEnum(const Node& node, const EnumInfo& info) {
  int flags = 0;
  for (const Node& item : OneOrMany(node)) {
    const std::optional<int> value = info.ValueOf(item.Scalar());
    if (!value) {
      std::vector<std::string> names;
      for (const EnumInfo::Member& member : info.members) names.emplace_back(member.name);
      item.Fail(fmt::format("{} has no member '{}'; it has {}", info.name, item.text, Join(names, ", ")));
    }
    // Members combine by bits: those of value 1 and 4 give 5. A node without items gives 0.
    flags |= *value;
  }
  return flags;
}

int ReadLayer(const Node& node) { return Expect(FindLayer(node.Scalar()), node, "a layer listed in layers.yaml"); }

std::vector<Binding> ReadCalls(const Node& node, Reader& reader, std::span<const TypeId> arguments) {
  std::vector<Binding> bindings;
  for (const Node& item : OneOrMany(node)) {
    Binding binding = reader.ReadCall(item, arguments);
    // The call is read before it can be dropped, so a run that shows nothing still meets the
    // errors in it.
    if (!binding.method->onlyShows || !App().settings.showsNothing) bindings.push_back(std::move(binding));
  }
  return bindings;
}

}  // namespace tovake
