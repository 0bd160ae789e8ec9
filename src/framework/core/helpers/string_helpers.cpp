/*
 * Tests, reverses and wraps text, and compares version numbers. Text is decoded from UTF-8 so that
 * no character is cut in the middle. One wrapping function counts code points, while the other
 * feeds paragraphs to a filler that measures words, tracks the width and number of lines, and
 * stops once the text overflows. An ellipsis can be added only after that, and trailing space is
 * trimmed last.
 */
#include "framework/core/helpers/string_helpers.h"

#include <algorithm>

#include "platform/text/strings.h"
#include "platform/text/utf8.h"

namespace tovake {
namespace {

bool IsWhiteSpace(char32_t c) {
  // No-break spaces count too, so lines may be broken at them.
  return (c >= '\t' && c <= '\r') || c == ' ' || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

void TrimEnd(std::u32string& text) {
  while (!text.empty() && IsWhiteSpace(text.back())) text.pop_back();
}

// Lays words out into lines of a measured width.
class LineFiller {
 public:
  // The measuring function is held by reference and must outlive the filler.
  LineFiller(const StringHelper::MeasureWidth& measure, float maxLineWidth, int maxLines)
      : measure(measure), maxLineWidth(maxLineWidth), maxLines(maxLines), spaceWidth(measure(" ")) {}

  bool Overflowed() const { return lineCount > maxLines; }

  void AddParagraph(std::string_view paragraph, bool isLast) {
    // It takes two empty lines in a row to make a blank one.
    if (paragraph.empty()) {
      // The first empty line only sets the flag and the second breaks the line, so a single empty
      // line between paragraphs vanishes.
      if (skippedEmptyLine) NewLine();
      skippedEmptyLine = !skippedEmptyLine;
      return;
    }
    for (const std::string& word : Split(paragraph, ' ')) {
      if (!Overflowed()) AddWord(DecodeUtf8(word));
    }
    // With more paragraphs to come, this break on the last permitted line pushes the count past
    // the limit, which marks the overflow.
    if (!isLast && !Overflowed()) NewLine();
    skippedEmptyLine = false;
  }

  void AddEllipsis() {
    // With no line break yet, rfind gives npos, and adding 1 wraps it to 0, the start of the text.
    const size_t lineStart = output.rfind('\n') + 1;
    const std::u32string line = output.substr(lineStart);
    const float room = maxLineWidth - measure("...");
    // Looks for the longest start of the last line that ends in a visible character and leaves
    // room for the dots. If none of two or more characters fits, the output stays as it is.
    for (size_t length = line.size(); length >= 2; --length) {
      if (IsWhiteSpace(line[length - 1]) || Width(line.substr(0, length)) > room) continue;
      output.resize(lineStart + length);
      output += U"...";
      return;
    }
  }

  std::string Finish() {
    TrimEnd(output);
    return EncodeUtf8(output);
  }

 private:
  float Width(std::u32string_view text) const { return measure(EncodeUtf8(text)); }

  void NewLine() {
    output += '\n';
    ++lineCount;
    running = 0;
  }

  void Append(std::u32string_view word) {
    output.append(word).append(U" ");
    // The trailing space is counted, so the next word is measured from where it would begin.
    running += spaceWidth + Width(word);
  }

  void AddWord(std::u32string_view word) {
    const float width = Width(word);
    if (running + width < maxLineWidth) return Append(word);
    // A word too wide for any line is split. On the last line a word is split as well, to fill the
    // space that is left.
    if (width > maxLineWidth || (lineCount == maxLines && !word.empty())) return AddByCharacters(word);
    NewLine();
    Append(word);
  }

  void AddByCharacters(std::u32string_view word) {
    for (size_t length = 1; length <= word.size(); ++length) {
      // The first character of a line is accepted even if it is too wide; otherwise the loop would
      // never get past it.
      const bool aloneOnLine = length == 1 && running == 0;
      if (aloneOnLine || running + Width(word.substr(0, length)) <= maxLineWidth) continue;
      // With a limit of 10 and characters 3 wide, "abcde" on an empty line overflows at length 4,
      // so "abc" is written and the search restarts on "de".
      output.append(word.substr(0, length - 1));
      word.remove_prefix(length - 1);
      length = 0;
      if (lineCount == maxLines) {
        // Marks the overflow without a line break, so that the ellipsis lands on this line. The
        // rest of the word is dropped.
        ++lineCount;
        return;
      }
      NewLine();
    }
    Append(word);
  }

  const StringHelper::MeasureWidth& measure;
  float maxLineWidth;
  int maxLines;
  float spaceWidth;
  std::u32string output;
  float running = 0;
  int lineCount = 1;
  bool skippedEmptyLine = false;
};

std::vector<int> VersionNumbers(std::string_view version) {
  std::vector<int> numbers;
  for (const std::string& part : Split(version, '.')) {
    // Parts that are not numbers are left out rather than counted as 0.
    if (const auto number = ParseInt(part)) numbers.push_back(*number);
  }
  return numbers;
}

}  // namespace

bool StringExtension::HasValue(std::string_view text, bool ignoreWhiteSpace) {
  for (size_t offset = 0; offset < text.size();) {
    // The loop relies on NextCodePoint to move the offset on.
    if (!ignoreWhiteSpace || !IsWhiteSpace(NextCodePoint(text, offset))) return true;
  }
  return false;
}

std::string StringHelper::ReverseString(std::string_view text) {
  std::u32string codePoints = DecodeUtf8(text);
  std::reverse(codePoints.begin(), codePoints.end());
  return EncodeUtf8(codePoints);
}

std::string StringHelper::WrapWord(std::string_view text, int width) {
  if (width < 1) return std::string(text);
  const std::u32string source = DecodeUtf8(text);
  std::u32string output;
  for (int pos = 0; pos < std::ssize(source); ++pos) {
    const int eol = static_cast<int>(std::min(source.find('\n', pos), source.size()));
    // The body runs at least once, so an empty line is kept. Each line written gets a line break,
    // even the last one of a text that had none.
    do {
      const int length = eol - pos > width ? BreakLine(source, pos, width) : eol - pos;
      output.append(source, pos, length).append(U"\n");
      pos += length;
      while (pos < eol && IsWhiteSpace(source[pos])) ++pos;
    } while (pos < eol);
  }
  return EncodeUtf8(output);
}

int StringHelper::BreakLine(std::u32string_view text, int pos, int max) {
  // Starts one past the limit, since a space there means the word before it fits exactly: "hello
  // world" with 5 breaks after "hello".
  int offset = max;
  while (offset >= 0 && !IsWhiteSpace(text.at(pos + offset))) --offset;
  // A word with no space to break at is cut at the limit.
  if (offset < 0) return max;
  while (offset >= 0 && IsWhiteSpace(text[pos + offset])) --offset;
  // This is 0 when only white space comes before the break; the caller then skips that space and
  // still moves on.
  return offset + 1;
}

std::string StringHelper::WrapMeasured(const MeasureWidth& measure, std::string_view text, float maxLineWidth,
                                       int maxLines, bool appendEllipsisWhenOverflow) {
  LineFiller filler(measure, maxLineWidth, maxLines);
  const std::vector<std::string> paragraphs = Split(text, '\n');
  for (size_t i = 0; i < paragraphs.size() && !filler.Overflowed(); ++i) {
    filler.AddParagraph(paragraphs[i], i + 1 == paragraphs.size());
  }
  if (filler.Overflowed() && appendEllipsisWhenOverflow) filler.AddEllipsis();
  return filler.Finish();
}

int VersionUtility::CompareVersion(std::string_view version1, std::string_view version2) {
  std::vector<int> first = VersionNumbers(version1);
  std::vector<int> second = VersionNumbers(version2);
  // The shorter version is padded with zeros, so "1.2" equals "1.2.0". Parts compare as numbers
  // from the left, which puts "1.10" after "1.9".
  first.resize(std::max(first.size(), second.size()));
  second.resize(first.size());
  return (first > second) - (first < second);
}

}  // namespace tovake
