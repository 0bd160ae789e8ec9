/*
 * Turns Json values into a compact binary form or a small XML form, and back. Writing walks the
 * value recursively and then saves the finished text or bytes in one go. Both readers consume a
 * string view from the front and throw JsonError on bad input; ReadWhole runs either of them,
 * checks that nothing is left over, and turns the error into a log entry and an empty result.
 * Writer and reader of each form must change together, since each relies on the other's exact
 * layout.
 */
#include "framework/core/assets/data_serializer.h"

#include <bit>

#include "framework/core/helpers/file_helpers.h"
#include "platform/data/asset.h"
#include "platform/files/files.h"
#include "platform/scene/application.h"
#include "platform/text/strings.h"

namespace tovake::DataSerializer {
namespace {

// Bounds the recursion of both readers, so that deeply nested input fails with an error instead of
// exhausting the stack. The outermost value has depth 0, so depths 0 to 63 are accepted.
constexpr int kMaxDepth = 64;

void Require(bool holds, const char* failure) {
  if (!holds) throw JsonError(failure);
}

// The binary form is a tag byte, then the value. Numbers and counts take eight bytes, lowest first.
enum class Tag : char { Null, False, True, Integer, Real, Text, Array, Object };

class BinaryWriter {
 public:
  void Write(const Json& value) {
    if (value.IsNull()) return Put(Tag::Null);
    if (value.IsBool()) return Put(value.AsBool() ? Tag::True : Tag::False);
    // Integers are tested before numbers in general, so that they keep all 64 bits instead of
    // going through a double.
    if (value.IsInteger()) return Put(Tag::Integer, value.AsInteger());
    // Stores the bit pattern of the double, so the value comes back exactly.
    if (value.IsNumber()) return Put(Tag::Real, std::bit_cast<uint64_t>(value.AsNumber()));
    if (value.IsString()) {
      Put(Tag::Text, value.AsString().size());
      bytes += value.AsString();
    } else if (value.IsArray()) {
      Put(Tag::Array, value.AsArray().size());
      for (const Json& item : value.AsArray()) Write(item);
    } else {
      Put(Tag::Object, value.AsObject().size());
      for (const auto& [name, member] : value.AsObject()) {
        // A member name is written as an ordinary Text value, tag and length included, and the
        // reader takes it back with a normal Read.
        Write(name);
        Write(member);
      }
    }
  }

  std::string bytes;

 private:
  // The tag's number is what gets stored, so reordering or inserting tags would change the meaning
  // of data already saved.
  void Put(Tag tag) { bytes += static_cast<char>(tag); }
  void Put(Tag tag, uint64_t word) {
    Put(tag);
    // Writes the lowest byte first on any machine. The integer 258 becomes the tag byte 3, then 2,
    // 1 and six zero bytes.
    for (int shift = 0; shift < 64; shift += 8) bytes += static_cast<char>(word >> shift);
  }
};

// Nothing is reserved from a count, so memory stays in proportion to the input.
struct BinaryReader {
  std::string_view rest;

  Json Read(int depth = 0) {
    Require(depth < kMaxDepth, "The data is nested too deeply.");
    switch (static_cast<Tag>(Take(1)[0])) {
      case Tag::Null: return {};
      case Tag::False: return false;
      case Tag::True: return true;
      // A negative integer was stored as its unsigned 64-bit pattern, and this cast restores the
      // sign.
      case Tag::Integer: return static_cast<int64_t>(Word());
      case Tag::Real: return std::bit_cast<double>(Word());
      case Tag::Text: return std::string(Take(Word()));
      case Tag::Array: {
        Json::Array items;
        // A false, very large count cannot loop for long: each item needs at least its tag byte,
        // so Take fails once the input runs out.
        for (uint64_t count = Word(); count > 0; --count) items.push_back(Read(depth + 1));
        return items;
      }
      case Tag::Object: {
        Json::Members members;
        for (uint64_t count = Word(); count > 0; --count) {
          // The name is read in a statement of its own, because the order in which function
          // arguments are evaluated is not fixed and the name comes first in the data.
          std::string name = Read(depth + 1).AsString();
          members.emplace_back(std::move(name), Read(depth + 1));
        }
        return Json::Object(std::move(members));
      }
    }
    // Reached when the byte matches none of the cases, since each case returns.
    throw JsonError("The data holds an unknown tag.");
  }

  // Returns a view into the input, not a copy, so the input must outlive it. The count is compared
  // with what is left before anything is cut, which also covers counts near the top of the 64-bit
  // range.
  std::string_view Take(uint64_t count) {
    Require(count <= rest.size(), "The data ends too early.");
    const std::string_view taken = rest.substr(0, count);
    rest.remove_prefix(count);
    return taken;
  }

  uint64_t Word() {
    uint64_t word = 0;
    const std::string_view bytes = Take(8);
    // The cast to unsigned char keeps bytes from 128 upwards from being sign-extended into the
    // higher bits. The bytes 2 and 1 give 2 + 1 * 256 = 258.
    for (int i = 0; i < 8; ++i) word |= uint64_t{static_cast<unsigned char>(bytes[i])} << 8 * i;
    return word;
  }
};

// The XML form: <object><text name="id">a</text><array name="sizes"><value>1</value></array></object>.
constexpr std::pair<const char*, const char*> kEntities[] = {
    {"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}, {"\"", "&quot;"}};

// The ampersand has to be replaced first, as the table has it. Otherwise "<" would become "&lt;"
// and then "&amp;lt;".
std::string Escape(std::string text) {
  for (const auto& [plain, entity] : kEntities) text = ReplaceAll(text, plain, entity);
  return text;
}

std::string Unescape(std::string text) {
  // Goes through the table backwards so that the ampersand comes last. The stored "&amp;lt;" then
  // gives the text "&lt;"; with the ampersand first it would end up as "<".
  for (auto pair = std::rbegin(kEntities); pair != std::rend(kEntities); ++pair) {
    text = ReplaceAll(text, pair->second, pair->first);
  }
  return text;
}

// The attribute is empty for the root and for array items; only members of an object carry a name.
std::string ToXml(const Json& value, const std::string& attribute = {}) {
  std::string tag;
  std::string content;
  if (value.IsObject()) {
    tag = "object";
    for (const auto& [name, member] : value.AsObject()) content += ToXml(member, " name=\"" + Escape(name) + '"');
  } else if (value.IsArray()) {
    tag = "array";
    for (const Json& item : value.AsArray()) content += ToXml(item);
  } else {
    tag = value.IsString() ? "text" : "value";
    // Escaping text also guarantees that "</text>" cannot occur inside it, which the reader relies
    // on to find the end. Other plain values are written as their JSON text.
    content = value.IsString() ? Escape(value.AsString()) : value.Dump();
  }
  return "<" + tag + attribute + ">" + content + "</" + tag + ">";
}

struct XmlReader {
  std::string_view rest;

  Json Read() {
    // The XML declaration is optional and its content is ignored.
    if (Skip("<?")) TakeUntil("?>");
    return ReadElement(0).second;
  }

  std::pair<std::string, Json> ReadElement(int depth) {
    Require(depth < kMaxDepth, "The data is nested too deeply.");
    Require(Skip("<"), "An XML element was expected.");
    // The tag name ends at a space or at ">", so both "text name=" and "text>" give "text".
    const std::string tag(rest.substr(0, rest.find_first_of(" >")));
    rest.remove_prefix(tag.size());
    // A missing name becomes an empty string. Array items are written without one, and ReadContent
    // drops their names anyway.
    std::string name = Skip("name=\"") ? Unescape(TakeUntil("\"")) : "";
    Require(Skip(">"), "An XML tag is not closed.");
    return {std::move(name), ReadContent(tag, depth)};
  }

  Json ReadContent(const std::string& tag, int depth) {
    const std::string end = "</" + tag + ">";
    // Text is taken exactly as it stands, spaces at its start included, because TakeUntil does not
    // trim.
    if (tag == "text") return Unescape(TakeUntil(end));
    if (tag == "value") return Json::Parse(TakeUntil(end));
    Require(tag == "object" || tag == "array", "The XML holds an unknown element.");
    // Objects and arrays are both collected as named members first. Each nested element consumes
    // its own end tag, so the end tag seen by this loop belongs to this element.
    Json::Members members;
    while (!Skip(end)) members.push_back(ReadElement(depth + 1));
    if (tag == "object") return Json::Object(std::move(members));
    Json::Array items;
    for (auto& member : members) items.push_back(std::move(member.second));
    return items;
  }

  bool Skip(std::string_view token) {
    // Trims before comparing, so indentation and line breaks between tags do not matter. The
    // trimming stays in effect even when the token does not match.
    rest = Trim(rest);
    if (!rest.starts_with(token)) return false;
    rest.remove_prefix(token.size());
    return true;
  }

  // Returns the part before the token and consumes the token as well.
  std::string TakeUntil(std::string_view token) {
    const size_t at = rest.find(token);
    Require(at != rest.npos, "The data ends too early.");
    std::string taken(rest.substr(0, at));
    rest.remove_prefix(at + token.size());
    return taken;
  }
};

template <class Reader>
std::optional<Json> ReadWhole(std::string_view input) {
  try {
    Reader reader{input};
    Json value = reader.Read();
    // Input with anything after the first complete value is refused as a whole.
    Require(reader.rest.empty(), "The data goes on after its end.");
    return value;
  } catch (const JsonError& error) {
    ReportFailure(error.what());
    return std::nullopt;
  }
}

// Callers get no result, so a failed write shows up only in the log.
void Save(const std::string& path, std::string_view contents) {
  if (!WriteFileAtomically(path, contents)) ReportFailure("Cannot write " + path);
}

}  // namespace

void ReportFailure(std::string_view reason) { LogError("DataSerializer - {}", reason); }

std::string SerializeBinaryData(const Json& value) {
  BinaryWriter writer;
  writer.Write(value);
  // The explicit move is needed because a member of a local variable is not moved automatically on
  // return.
  return std::move(writer.bytes);
}

void SerializeBinaryData(const Json& value, const std::string& dataFilePath) {
  Save(dataFilePath, SerializeBinaryData(value));
}

std::optional<Json> DeserializeBinaryData(std::string_view bytes) { return ReadWhole<BinaryReader>(bytes); }

std::optional<Json> DeserializeBinaryFile(const std::string& dataFilePath) {
  const auto bytes = FileHelper::ReadFileBytes(dataFilePath);
  return bytes ? DeserializeBinaryData(*bytes) : std::nullopt;
}

void SerializeXmlValueToFile(const Json& value, const std::string& dataFilePath) {
  Save(dataFilePath, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + ToXml(value) + "\n");
}

std::optional<Json> DeserializeXmlValue(std::string_view xmlContent) { return ReadWhole<XmlReader>(xmlContent); }

std::optional<Json> DeserializeXmlValueFromFile(const std::string& dataFilePath) {
  const auto text = FileHelper::ReadFileBytes(dataFilePath);
  return text ? DeserializeXmlValue(*text) : std::nullopt;
}

std::optional<Json> DeserializeXmlValueInResources(std::string_view resourcePath) {
  const TextAsset* asset = Resources::Load<TextAsset>(resourcePath);
  return asset ? DeserializeXmlValue(asset->text) : std::nullopt;
}

}  // namespace tovake::DataSerializer
