/*
 * Parses a line of text into a Shape: the kind, its numbers, then options and at most one colour
 * in any order. Words is a cursor over the line that Shape::Parse and ReadOption share, so an
 * option takes its own arguments before the next word is looked at. The table of kinds decides how
 * many numbers each may have. Problems are thrown by Fail as std::invalid_argument.
 */
#include <charconv>
#include <optional>
#include <stdexcept>

#include "platform/graphics/models/shape.h"

namespace tovake {
namespace {

struct KindSyntax {
  std::string_view name;
  Shape::Kind kind;
  // Completes the error message, as in "'cone' takes diameter and height".
  std::string_view expects;
  // A plain function pointer, so the lambdas in the table must not capture anything.
  bool (*accepts)(size_t count);
};

// A limb has four numbers per joint, so 8 or 12 will do but 10 will not. A plate has one number
// and then pairs, so its count is odd: 7 is a thickness and three corners. A new kind also has to
// be added to the list in the error message of Shape::Parse.
constexpr KindSyntax kKinds[] = {
    {"ball", Shape::Kind::Ball, "a diameter, or three", [](size_t n) { return n == 1 || n == 3; }},
    {"dome", Shape::Kind::Dome, "width, height and depth", [](size_t n) { return n == 3; }},
    {"box", Shape::Kind::Box, "a size, or three", [](size_t n) { return n == 1 || n == 3; }},
    {"cylinder", Shape::Kind::Cylinder, "diameter and height", [](size_t n) { return n == 2; }},
    {"cone", Shape::Kind::Cone, "diameter and height", [](size_t n) { return n == 2; }},
    {"ring", Shape::Kind::Ring, "diameter and thickness", [](size_t n) { return n == 2; }},
    {"limb", Shape::Kind::Limb, "x y z and diameter of two or more joints",
     [](size_t n) { return n >= 8 && n % 4 == 0; }},
    {"plate", Shape::Kind::Plate, "a thickness, then x y of three or more corners",
     [](size_t n) { return n >= 7 && n % 2 == 1; }},
    {"disc", Shape::Kind::Disc, "a diameter", [](size_t n) { return n == 1; }},
    {"quad", Shape::Kind::Quad, "width and length", [](size_t n) { return n == 2; }},
};

[[noreturn]] void Fail(std::string_view subject, std::string_view problem) {
  throw std::invalid_argument("'" + std::string(subject) + "' " + std::string(problem));
}

// Only looks into the caller's text, which must outlive it and the words it returns.
class Words {
 public:
  explicit Words(std::string_view line) : rest(line) {}

  // Empty at the end of the line.
  std::string_view Next() {
    // With only separators left the search gives npos, which the minimum turns into the rest of
    // the line; the word is then empty.
    rest.remove_prefix(std::min(rest.find_first_not_of(kSeparators), rest.size()));
    const std::string_view word = rest.substr(0, rest.find_first_of(kSeparators));
    rest.remove_prefix(word.size());
    return word;
  }

  std::optional<float> TryNumber() {
    // Reads ahead on a copy, so that a word that is no number is left for Next.
    Words ahead = *this;
    const std::string_view word = ahead.Next();
    float value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word has to be a finite number: '3x' and 'inf' are refused, and so is the empty
    // word at the end.
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
    *this = ahead;
    return value;
  }

  float Number(std::string_view after) {
    const std::optional<float> value = TryNumber();
    if (!value) Fail(after, "is short of a number");
    return *value;
  }

  // The braces matter: they guarantee reading from left to right, while arguments in parentheses
  // could be evaluated in any order and mix up the axes.
  Vec3 Vector(std::string_view after) { return Vec3{Number(after), Number(after), Number(after)}; }

  int Count(std::string_view after, int least) {
    const float value = Number(after);
    // Checked before the cast, which then cannot overflow and cuts off fractions: 3.7 counts as 3.
    if (value < least || value > 256) Fail(after, "needs a count from " + std::to_string(least) + " to 256");
    return static_cast<int>(value);
  }

 private:
  static constexpr std::string_view kSeparators = " ,\n";
  std::string_view rest;
};

// False when `word` is no option.
bool ReadOption(std::string_view word, Words& words, Shape& shape) {
  // clang-format off
  if (word == "at") shape.at = words.Vector(word);
  else if (word == "turn") shape.turn = words.Vector(word);
  else if (word == "scale") shape.scale = words.Vector(word);
  else if (word == "round") shape.round = words.Number(word);
  else if (word == "taper") shape.taper = words.Number(word);
  else if (word == "arc") shape.arc = words.Number(word);
  else if (word == "hole") shape.hole = words.Number(word);
  else if (word == "sides") shape.sides = words.Count(word, 3);
  else if (word == "fade") shape.fade = words.Next();
  else if (word == "flat") shape.flat = true;
  else if (word == "glow") shape.glow = true;
  else if (word == "bare") shape.bare = true;
  else if (word == "row") shape.rowCount = words.Count(word, 1), shape.rowStep = words.Vector(word);
  else if (word == "around") shape.around = words.Count(word, 1);
  else if (word == "mirror") shape.mirror = true;
  else return false;
  // clang-format on
  return true;
}

}  // namespace

// For example, "box 1 2 3 at 0 1 0 red" gives a box with three numbers, moved by one along y, in
// the colour 'red'.
Shape Shape::Parse(std::string_view line) {
  Words words(line);
  const std::string_view name = words.Next();
  const auto* syntax = std::ranges::find(kKinds, name, &KindSyntax::name);
  if (syntax == std::end(kKinds)) {
    Fail(name, "is no shape: use ball, dome, box, cylinder, cone, ring, limb, plate, disc or quad");
  }

  Shape shape;
  shape.kind = syntax->kind;
  while (const std::optional<float> number = words.TryNumber()) shape.numbers.push_back(*number);
  // The loop above stops at the first word that is no number, so numbers placed after an option do
  // not count here.
  if (!syntax->accepts(shape.numbers.size())) Fail(name, "takes " + std::string(syntax->expects));

  for (std::string_view word = words.Next(); !word.empty(); word = words.Next()) {
    if (ReadOption(word, words, shape)) continue;
    // The first word that is no option is taken as the colour, without a check of its name; a
    // second one is an error.
    if (!shape.color.empty()) Fail(word, "is no option, and the colour is already '" + shape.color + "'");
    shape.color = word;
  }
  return shape;
}

}  // namespace tovake
