/*
 * Turns CSV text into rows with a small state machine. Parse cuts the text with TakeLine and feeds
 * each character to a ParserContext, whose state decides whether a comma or quote is text or
 * syntax. EndOfLine closes the row, unless a quoted value is still open and runs on into the next
 * line.
 */
#include "framework/core/settings/csv_parser.h"

#include <utility>

namespace tovake::CsvParser {
namespace {

enum class ParserState { LineStartState, ValueStartState, ValueState, QuotedValueState, QuoteState };
using enum ParserState;

class ParserContext {
 public:
  void AnyChar(char c) {
    currentValue += c;
    state = state == QuotedValueState || state == QuoteState ? QuotedValueState : ValueState;
  }

  void Comma() {
    if (state == QuotedValueState) return AnyChar(CommaCharacter);
    AddValue();
    state = ValueStartState;
  }

  void Quote() {
    // In a plain value a quote is text. In QuoteState it is the second of a pair, so the cell
    // "a""b" is stored as a"b.
    if (state == ValueState || state == QuoteState) return AnyChar(QuoteCharacter);
    state = state == QuotedValueState ? QuoteState : QuotedValueState;
  }

  void EndOfLine() {
    if (state == QuotedValueState) {
      currentValue += "\r\n";
      return;
    }
    // A blank line is still in LineStartState and adds no cell, while "a," ends in ValueStartState
    // and adds an empty second one.
    if (state != LineStartState) AddValue();
    AddLine();
    state = LineStartState;
  }

  // Anything left over comes from a quoted value that was never closed; it becomes the last cell,
  // with the CR LF that EndOfLine added.
  std::vector<Row> GetAllLines() {
    if (!currentValue.empty()) AddValue();
    if (!currentLine.empty()) AddLine();
    return std::move(lines);
  }

 private:
  void AddValue() { currentLine.push_back(std::exchange(currentValue, {})); }
  void AddLine() { lines.push_back(std::exchange(currentLine, {})); }

  ParserState state = LineStartState;
  std::string currentValue;
  Row currentLine;
  std::vector<Row> lines;
};

// Takes the first line off `text`, with its LF, CR or CR LF.
std::string_view TakeLine(std::string_view& text) {
  const std::string_view line = text.substr(0, text.find_first_of("\r\n"));
  text.remove_prefix(line.size());
  // Testing CR before LF makes CR LF a single break.
  if (text.starts_with('\r')) text.remove_prefix(1);
  if (text.starts_with('\n')) text.remove_prefix(1);
  return line;
}

}  // namespace

std::vector<Row> Parse(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());

  ParserContext context;
  while (!text.empty()) {
    for (const char c : TakeLine(text)) {
      switch (c) {
        case QuoteCharacter: context.Quote(); break;
        case CommaCharacter: context.Comma(); break;
        default: context.AnyChar(c);
      }
    }
    context.EndOfLine();
  }
  return context.GetAllLines();
}

}  // namespace tovake::CsvParser
