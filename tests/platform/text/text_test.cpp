/*
 * Checks the text helpers: UTF-8 coding, splitting and parsing of strings, and formatting by
 * pattern. The functions are called directly and share no state, so each test stands alone. Many
 * of the cases are tables or lists of inputs, and the failure messages name the input where the
 * value alone would not tell.
 */
#include <gtest/gtest.h>

#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "platform/text/utf8.h"

namespace tovake {
namespace {

TEST(Utf8, RoundTripsEveryLength) {
  // The four characters take one, two, three and four bytes, so a count or a cut made in bytes
  // would show.
  const std::string text = "aé中😀";
  EXPECT_TRUE(IsValidUtf8(text));
  EXPECT_EQ(DecodeUtf8(text), U"aé中😀");
  EXPECT_EQ(EncodeUtf8(U"aé中😀"), text);
  EXPECT_EQ(CountCodePoints(text), 4u);
  EXPECT_EQ(FirstCodePoints(text, 3), "aé中");
}

TEST(Utf8, RejectsMalformedSequences) {
  for (const char* bad : {"\x80", "\xC0\xAF", "\xE4\xB8", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF", "\xC3("}) {
    EXPECT_FALSE(IsValidUtf8(bad));
    // Decoding does not fail on bad input but puts the replacement character in its place.
    EXPECT_EQ(DecodeUtf8(bad)[0], kReplacementCharacter);
  }
}

TEST(Utf8, TellsWhatDrawsByItselfByItsProperties) {
  for (const char32_t drawn :
       {U'a', U'Z', U'0', U'!', U'\u00E9', U'\u4E2D', U'\u0663', U'\u2801', U'\u2605', U'\U0001F600'}) {
    // The cast prints the code point as a number, since a C++20 stream does not accept char32_t.
    EXPECT_TRUE(DrawsByItself(drawn)) << static_cast<uint32_t>(drawn);
  }
  // Spaces, format characters, fillers, a blank pattern, marks alone, unassigned and private code points.
  for (const char32_t blank :
       {U' ', U'\u00A0', U'\u00AD', U'\u200B', U'\u2060', U'\uFEFF', U'\u3164', U'\u115F', U'\u2800', U'\u0300',
        U'\u17B5', U'\u1CBB', U'\uE000', U'\U000E0041', char32_t{0x10FFFF}}) {
    EXPECT_FALSE(DrawsByItself(blank)) << static_cast<uint32_t>(blank);
  }
}

TEST(Strings, SplitKeepsEmptyPieces) {
  EXPECT_EQ(Split(",a,,b,", ','), (std::vector<std::string>{"", "a", "", "b", ""}));
  EXPECT_EQ(Join(Split(",a,,b,", ','), ";"), ";a;;b;");
  // The search goes on after the inserted text; otherwise it would find its own replacement again
  // without end.
  EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
}

TEST(Strings, ParsesOnlyWholeNumbersThatFit) {
  EXPECT_EQ(ParseInt(" +12\n"), 12);
  EXPECT_EQ(ParseFloat("-1.5e1"), -15.0f);
  // Space around the number and a single sign are accepted. The last value is one more than a
  // 32-bit int holds.
  for (const char* bad : {"", " ", "1x", "1.5", "+-1", "2147483648"}) EXPECT_FALSE(ParseInt(bad)) << bad;
  for (const char* bad : {"nan", "inf", "1,5", "1e99"}) EXPECT_FALSE(ParseFloat(bad)) << bad;
}

TEST(Format, PrintsEachForm) {
  // Halves round away from zero, and by the short decimal form: 0.35f is stored slightly below
  // 0.35 and still gives 0.4. A value that rounds to zero loses its minus sign, and text ignores a
  // numeric form.
  const struct {
    FormatArg value;
    const char* form;
    const char* expected;
  } cases[] = {
      {0.1f, "", "0.1"},      {3.0f, "", "3"},       {true, "", "True"},
      {0.35f, "F1", "0.4"},   {2.5, "F0", "3"},      {9.96f, "F1", "10.0"},
      {-0.04f, "F1", "0.0"},  {-1.26, "F1", "-1.3"}, {0.255f, "P0", "26%"},
      {0.5f, "P", "50.00%"},  {7, "00", "07"},       {123, "00", "123"},
      {1.5f, "0.##", "1.5"},  {-7, "D3", "-007"},    {1234567, "N0", "1,234,567"},
      {"text", "F1", "text"},
  };
  for (const auto& [value, form, expected] : cases) EXPECT_EQ(ToText(value, form), expected);
}

TEST(Format, FillsPlaceholdersAndRejectsBadPatterns) {
  // Doubled braces stand for one brace, so the outer pairs print as braces around the second
  // argument, and an argument may be used twice.
  EXPECT_EQ(FormatText("{{{1}}} {0:00}:{0}", 5, "a"), "{a} 05:5");
  for (const char* bad : {"{1}", "{", "}", "{x}", "{0:Q}"}) EXPECT_THROW(FormatText(bad, 1), std::invalid_argument);
}

}  // namespace
}  // namespace tovake
