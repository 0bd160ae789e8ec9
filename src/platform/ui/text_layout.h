// Turns a string into glyphs placed in a box. Knows nothing of scenes or devices.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/ui/alignment.h"

namespace tovake {

NAMED_ENUM(Font, Label, Heading, Body);
NAMED_ENUM(TextOverflow, Ellipsis, Truncate, Overflow);

// Widths of characters at size 1. Every font is scaled so that its capitals are kCapHeight high.
// The base class estimates them, which is all that a program without fonts needs.
class FontMetrics {
 public:
  static constexpr float kCapHeight = 0.72f;

  virtual ~FontMetrics() = default;
  virtual float Advance(Font, char32_t) { return 0.5f; }
  virtual float Kerning(Font, char32_t /*previous*/, char32_t /*next*/) { return 0; }
};

struct TextStyle {
  Font font = Font::Label;
  float size = 24;
  float minScale = 0.65f;  // how far the text may shrink before it overflows
  float lineHeight = 1.2f;
  Alignment align = Alignment::Center;
  TextOverflow overflow = TextOverflow::Ellipsis;
  bool wrap = false;
  bool capitals = false;  // shows Latin letters in upper case
  bool rich = false;      // reads <color=#rrggbb>, <size=N>, <size=N%> and <b>; never for other players' text

  bool operator==(const TextStyle&) const = default;
};

struct PlacedGlyph {
  char32_t code = 0;
  Font font = Font::Label;
  float size = 0;
  std::optional<Color> color;  // set by markup
  size_t offset = 0;           // of the character in the string, in bytes
  Vec2 pen;                    // on the baseline, from the top left corner of the box
  float advance = 0;
};

class TextLayout {
 public:
  struct Line {
    size_t begin = 0;  // into `glyphs`
    size_t end = 0;
    size_t offset = 0;  // of its first character in the string, in bytes
    float width = 0;
    float size = 0;
  };

  // Reuses its storage, so laying out a counter again allocates nothing.
  void Build(std::string_view text, const TextStyle& style, Vec2 box, FontMetrics& metrics);

  std::vector<PlacedGlyph> glyphs;
  std::vector<Line> lines;
  Vec2 extent;
  int visibleCharacters = 0;  // of the string: an added ellipsis does not count

 private:
  void Parse(std::string_view text, const TextStyle& style, float scale, FontMetrics& metrics);
  void BreakLines(const TextStyle& style, float width, float scale);
  void Cut(const TextStyle& style, Vec2 box, FontMetrics& metrics);
  void Measure(const TextStyle& style);
  void Place(const TextStyle& style, Vec2 box);
  float Width(size_t begin, size_t end) const;
  bool Fits(Vec2 box) const;
};

}  // namespace tovake
