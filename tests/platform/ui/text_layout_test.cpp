/*
 * Lays out short texts in boxes of known size and checks where lines break, what is cut, how far
 * text shrinks, where glyphs land and how markup is read. Lay fixes the font size, so widths can
 * be counted in characters, and Shown turns the result back into one string to compare.
 */
#include "platform/ui/text_layout.h"

#include <gtest/gtest.h>

#include "platform/text/utf8.h"

namespace tovake {
namespace {

// At size 20 every character is 10 wide and a line is 24 high.
TextLayout Lay(std::string_view text, TextStyle style, Vec2 box) {
  FontMetrics metrics;
  TextLayout layout;
  style.size = 20;
  layout.Build(text, style, box, metrics);
  return layout;
}

std::string Shown(const TextLayout& layout) {
  std::string shown;
  for (const TextLayout::Line& line : layout.lines) {
    // Compares addresses rather than testing for an empty string, so an empty first line still
    // gets its bar.
    if (&line != &layout.lines.front()) shown += '|';
    for (size_t i = line.begin; i < line.end; ++i) AppendCodePoint(shown, layout.glyphs[i].code);
  }
  return shown;
}

TEST(TextLayout, BreaksAndCutsToTheBox) {
  // A minScale of 1 rules out shrinking, so text that is too wide has to break or be cut.
  const TextStyle line{.minScale = 1};
  const TextStyle paragraph{.minScale = 1, .wrap = true};
  // Dots count towards the width: 70 holds "größ" and three dots. A space at the end of a line may
  // hang over, as in "one two " at 70, and a line break stays on the line it ends. Height cuts
  // too: 48 is two lines, so "six ten" gives way to dots.
  const struct {
    const char* text;
    TextStyle style;
    Vec2 box;
    const char* shown;
  } cases[] = {
      {"", line, {0, 0}, ""},
      {"just fits", line, {90, 10}, "just fits"},
      {"größer als", line, {70, 24}, "größ..."},
      {"größe 1", {.capitals = true}, {90, 24}, "GRÖßE 1"},
      {"no room", line, {0, 0}, "..."},
      {"cut short", {.minScale = 1, .overflow = TextOverflow::Truncate}, {50, 24}, "cut s"},
      {"runs over", {.overflow = TextOverflow::Overflow}, {50, 24}, "runs over"},
      {"one two three", paragraph, {70, 48}, "one two |three"},
      {"unbreakable", paragraph, {50, 72}, "unbre|akabl|e"},
      {"abc", paragraph, {1, 72}, "..."},
      {"a\n\nb", paragraph, {50, 72}, "a\n|\n|b"},
      {"one two six ten", paragraph, {60, 48}, "one |two..."},
  };
  for (const auto& c : cases) EXPECT_EQ(Shown(Lay(c.text, c.style, c.box)), c.shown) << c.text;
}

TEST(TextLayout, ShrinksBeforeItCuts) {
  // Ten characters need 100, so 80 gives a scale of 0.8 and size 16. At 40 the scale stops at 0.5,
  // where characters are 5 wide and eight fit: five and the dots.
  const TextLayout shrunk = Lay("0123456789", {.minScale = 0.5f}, {80, 24});
  EXPECT_EQ(Shown(shrunk), "0123456789");
  EXPECT_NEAR(shrunk.glyphs[0].size, 16, 0.01f);
  EXPECT_EQ(Shown(Lay("0123456789", {.minScale = 0.5f}, {40, 24})), "01234...");
}

TEST(TextLayout, AlignsCapitalsInTheBox) {
  const float capHeight = 20 * FontMetrics::kCapHeight;
  const Vec2 centred = Lay("AB", {}, {100, 60}).glyphs[0].pen;
  EXPECT_FLOAT_EQ(centred.x, 40);
  // Y runs down from the top as negative numbers, and it is the middle of the capitals that is
  // centred, not the pen's own height.
  EXPECT_FLOAT_EQ(centred.y + capHeight / 2, -30);
  const Vec2 corner = Lay("AB", {.align = Alignment::BottomRight}, {100, 60}).glyphs[0].pen;
  EXPECT_FLOAT_EQ(corner.x, 80);
  // The last line is 24 high and ends at -60, so its middle is at -48.
  EXPECT_FLOAT_EQ(corner.y + capHeight / 2, -48);
}

TEST(TextLayout, ReadsMarkupOnlyWhenRich) {
  const char* text = "<color=#f00>a<size=50%>b</size></color>c<x>1<2";
  EXPECT_EQ(Shown(Lay(text, {}, {999, 24})), text);

  const TextLayout rich = Lay(text, {.rich = true}, {999, 24});
  // An unknown tag and a lone < stay as text.
  EXPECT_EQ(Shown(rich), "abc<x>1<2");
  EXPECT_EQ(rich.glyphs[1].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(rich.glyphs[1].size, 10);
  // The closing tags put back what held before: no colour of its own and the full size.
  EXPECT_FALSE(rich.glyphs[2].color);
  EXPECT_EQ(rich.glyphs[2].size, 20);
}

}  // namespace
}  // namespace tovake
