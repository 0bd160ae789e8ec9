/*
 * Build turns a string into placed glyphs in fixed steps: Parse makes glyphs with their advances,
 * BreakLines groups them into lines, and Measure finds the extent. These repeat at smaller scales
 * until the text fits or may shrink no more; then Cut shortens what is still too big and Place
 * sets the pens. Lines hold index ranges into `glyphs`, so whatever changes the glyphs must keep
 * the ranges in step.
 */
#include "platform/ui/text_layout.h"

#include <array>
#include <charconv>

#include "platform/text/utf8.h"

namespace tovake {
namespace {

// Forgives rounding, so that a text given its own measured extent as its box does not wrap or
// shrink.
constexpr float kTolerance = 0.01f;
constexpr float kShrinkStep = 0.05f;
constexpr int kEllipsisDots = 3;

bool IsBlank(char32_t code) { return code == ' ' || code == '\n'; }

// Small and capital letters lie 32 apart in both ranges. The division sign sits among the accented
// letters and would turn into a multiplication sign.
char32_t ToCapital(char32_t code) {
  const bool isSmall = (code >= 'a' && code <= 'z') || (code >= U'à' && code <= U'þ' && code != U'÷');
  return isSmall ? code - ('a' - 'A') : code;
}

// The look that nested tags have built up.
class Markup {
 public:
  struct Look {
    Font font;
    float size;
    std::optional<Color> color;
  };

  explicit Markup(const TextStyle& style) { looks[0] = {style.font, style.size, std::nullopt}; }
  const Look& Current() const { return looks[depth]; }

  // Applies the tag that `text` starts with and gives its length; 0 for anything else, which is then shown as it is.
  size_t ReadTag(std::string_view text) {
    const size_t close = text.find('>');
    if (!text.starts_with('<') || close == text.npos) return 0;
    const std::string_view tag = text.substr(1, close - 1);
    if (tag == "/b" || tag == "/color" || tag == "/size") {
      // A closing tag takes back the innermost look, whatever its name: after b and then size, /b
      // undoes the size. One too many is swallowed, and the base look stays.
      depth -= depth > 0;
    } else if (const auto look = Open(tag); look && depth + 1 < looks.size()) {
      looks[++depth] = *look;
    } else {
      return 0;
    }
    return close + 1;
  }

 private:
  std::optional<Look> Open(std::string_view tag) const {
    Look look = Current();
    // Without a '=', npos + 1 wraps to 0 and this is the whole tag, which the b branch does not
    // use.
    const std::string_view value = tag.substr(tag.find('=') + 1);
    if (tag == "b") {
      look.font = Font::Heading;
    } else if (tag.starts_with("color=")) {
      look.color = Color::FromHex(value);
      if (!look.color) return std::nullopt;
    } else if (int size = 0; tag.starts_with("size=")) {
      // Stops at a percent sign. If no number can be read, size stays 0 and the tag is shown as
      // text.
      std::from_chars(value.data(), value.data() + value.size(), size);
      if (size <= 0) return std::nullopt;
      // Percentages build on the enclosing look: 150% of 24 is 36, and 50% inside that is 18.
      look.size = value.ends_with('%') ? look.size * size / 100 : size;
    } else {
      return std::nullopt;
    }
    return look;
  }

  std::array<Look, 8> looks;
  size_t depth = 0;
};

}  // namespace

void TextLayout::Build(std::string_view text, const TextStyle& style, Vec2 box, FontMetrics& metrics) {
  // The floor of one step keeps the scale above zero. Overflow never shrinks, so it takes a single
  // pass.
  const float minScale = style.overflow == TextOverflow::Overflow ? 1 : std::max(style.minScale, kShrinkStep);
  for (float scale = 1;; scale = std::max(minScale, scale - kShrinkStep)) {
    // Parsed again for each scale, as sizes and advances have the scale worked in.
    Parse(text, style, scale, metrics);
    BreakLines(style, box.x, scale);
    Measure(style);
    if (scale <= minScale || Fits(box)) break;
  }
  visibleCharacters = static_cast<int>(glyphs.size());
  if (style.overflow != TextOverflow::Overflow && !Fits(box)) Cut(style, box, metrics);
  Place(style, box);
}

void TextLayout::Parse(std::string_view text, const TextStyle& style, float scale, FontMetrics& metrics) {
  glyphs.clear();
  Markup markup(style);
  for (size_t next = 0; next < text.size();) {
    const size_t offset = next;
    if (style.rich && text[next] == '<') next += markup.ReadTag(text.substr(next));
    // Back to the loop's test, since another tag or the end may follow a tag directly.
    if (next != offset) continue;

    char32_t code = NextCodePoint(text, next);
    if (code < ' ' && code != '\n') code = ' ';
    if (style.capitals) code = ToCapital(code);
    const Markup::Look& look = markup.Current();
    const float size = look.size * scale;
    if (!glyphs.empty() && glyphs.back().font == look.font) {
      // Kerning goes into the previous glyph's advance, so adding up advances is enough for widths
      // and pens.
      glyphs.back().advance += metrics.Kerning(look.font, glyphs.back().code, code) * size;
    }
    const float advance = code == '\n' ? 0 : metrics.Advance(look.font, code) * size;
    glyphs.push_back({code, look.font, size, look.color, offset, {}, advance});
  }
}

void TextLayout::BreakLines(const TextStyle& style, float width, float scale) {
  lines.clear();
  size_t begin = 0;
  size_t wordStart = 0;
  float used = 0;
  const auto endLine = [&](size_t end) {
    // After a final line break there is no glyph to take the offset from, so it is the byte after
    // the break.
    const size_t offset = begin < glyphs.size() ? glyphs[begin].offset : begin ? glyphs.back().offset + 1 : 0;
    lines.push_back({begin, end, offset, 0, style.size * scale});
    begin = wordStart = end;
    used = 0;
  };
  for (size_t i = 0; i < glyphs.size();) {
    const PlacedGlyph& glyph = glyphs[i];
    // Blanks may hang over the edge. A line takes at least one glyph, however narrow the box, or
    // the loop would not end.
    if (style.wrap && i > begin && !IsBlank(glyph.code) && used + glyph.advance > width + kTolerance) {
      // Goes back to the start of the word; a word longer than the line is split here. At width 5
      // and advance 1, "ab cdef" overflows at the e and breaks before the c.
      if (wordStart > begin) i = wordStart;
      endLine(i);
      continue;
    }
    used += glyph.advance;
    ++i;
    if (glyph.code == ' ') wordStart = i;
    if (glyph.code == '\n') endLine(i);
  }
  // Runs even for an empty string, so there is always a line, which Cut and Fits count on.
  endLine(glyphs.size());
}

float TextLayout::Width(size_t begin, size_t end) const {
  float width = 0;
  for (size_t i = begin; i < end; ++i) width += glyphs[i].advance;
  return width;
}

void TextLayout::Measure(const TextStyle& style) {
  extent = {};
  for (Line& line : lines) {
    // Blanks at the end of a wrapped line do not count, or they would push centred text aside.
    size_t end = line.end;
    while (style.wrap && end > line.begin && IsBlank(glyphs[end - 1].code)) --end;
    line.width = Width(line.begin, end);
    for (size_t i = line.begin; i < end; ++i) line.size = std::max(line.size, glyphs[i].size);
    extent = {std::max(extent.x, line.width), extent.y + line.size * style.lineHeight};
  }
}

// A single line is never too high: its box need not leave room for the space between lines.
bool TextLayout::Fits(Vec2 box) const {
  return extent.x <= box.x + kTolerance && (lines.size() == 1 || extent.y <= box.y + kTolerance);
}

// Keeps the lines that fit, up to the first that is too wide, and shortens the last of them.
void TextLayout::Cut(const TextStyle& style, Vec2 box, FontMetrics& metrics) {
  size_t kept = 1;
  float height = lines[0].size * style.lineHeight;
  // The first line stays even if it is too high. With lines of 28.8 in a box of 60, two are kept,
  // as a third would make 86.4.
  while (kept < lines.size() && lines[kept - 1].width <= box.x + kTolerance) {
    height += lines[kept].size * style.lineHeight;
    if (height > box.y + kTolerance) break;
    ++kept;
  }
  lines.resize(kept);

  Line& last = lines.back();
  const bool ellipsis = style.overflow == TextOverflow::Ellipsis;
  const float dotAdvance = metrics.Advance(style.font, '.') * last.size;
  const float room = box.x + kTolerance - (ellipsis ? kEllipsisDots * dotAdvance : 0);
  for (float width = Width(last.begin, last.end); last.end > last.begin; width -= glyphs[--last.end].advance) {
    // Dots should follow a letter, so blanks before them go too.
    if (width <= room && !(ellipsis && IsBlank(glyphs[last.end - 1].code))) break;
  }
  // Read before the glyphs are dropped: the dots take the place in the string of the first
  // character they replace.
  const size_t cutOffset = glyphs[std::min(last.end, glyphs.size() - 1)].offset;
  glyphs.resize(last.end);
  visibleCharacters = static_cast<int>(glyphs.size());
  if (ellipsis) {
    glyphs.resize(last.end += kEllipsisDots, {'.', style.font, last.size, std::nullopt, cutOffset, {}, dotAdvance});
  }
  // Place needs the extent of what is left.
  Measure(style);
}

void TextLayout::Place(const TextStyle& style, Vec2 box) {
  const Vec2 align = AlignmentPoint(style.align);
  // Up is positive, so places in the box are negative: a text 40 high in a box of 100 starts at
  // -30 when centred and at 0 when aligned to the top.
  float top = (extent.y - box.y) * (1 - align.y);
  for (const Line& line : lines) {
    // Centres the capitals in the line: at size 24 and line height 1.2 the baseline is 23.04 below
    // the line's top, with 5.76 free above and below letters 17.28 high.
    Vec2 pen{(box.x - line.width) * align.x, top - line.size * (style.lineHeight + FontMetrics::kCapHeight) / 2};
    for (size_t i = line.begin; i < line.end; ++i) {
      glyphs[i].pen = pen;
      pen.x += glyphs[i].advance;
    }
    top -= line.size * style.lineHeight;
  }
}

}  // namespace tovake
