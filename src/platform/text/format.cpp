/*
 * Turns values into text and fills patterns with them. A pattern is scanned once, and a
 * placeholder's value goes through ToText to the Printer, which picks a conversion by the type the
 * variant holds. A number first becomes plain decimal text; a form then works on those digits as a
 * string, so rounding involves no binary arithmetic. Truth values and texts ignore the form. Bad
 * patterns and unknown forms end in an exception.
 */
#include "platform/text/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "platform/text/strings.h"

namespace tovake {
namespace {

[[noreturn]] void Reject(std::string_view what, std::string_view text) {
  throw std::invalid_argument(std::string(what) + " \"" + std::string(text) + "\"");
}

// A number as the digits a person would write for it, so that 0.35f rounds as 0.35 and not as 0.3499999.
class Decimal {
 public:
  // Expects fixed notation without an exponent. "-12.5" gives negative, the digits "125" and a
  // wholeCount of 2; without a point, all digits are whole.
  explicit Decimal(std::string_view text) : negative(text.starts_with('-')) {
    if (negative) text.remove_prefix(1);
    const size_t point = std::min(text.find('.'), text.size());
    digits = text.substr(0, point);
    if (point < text.size()) digits += text.substr(point + 1);
    wholeCount = point;
  }

  void MultiplyBy100() {
    digits += "00";
    wholeCount += 2;
  }

  // Rounding comes first because it also pads the digits to wholeCount + maxDecimals, which the
  // cuts below rely on.
  std::string Print(size_t minWhole, size_t minDecimals, size_t maxDecimals, bool grouped = false) {
    Round(maxDecimals);
    std::string whole = digits.substr(0, wholeCount);
    // For a zero this erases the whole part, and minWhole decides whether a 0 comes back: 0.5
    // prints as ".5" with "#.0" but as "0.5" with "0.0".
    whole.erase(0, whole.find_first_not_of('0'));
    if (whole.size() < minWhole) whole.insert(0, minWhole - whole.size(), '0');
    // Works from the right so that earlier positions stay valid: 1234567 becomes 1234,567 and then
    // 1,234,567.
    for (size_t at = whole.size(); grouped && at > 3; at -= 3) whole.insert(at - 3, 1, ',');

    std::string decimals = digits.substr(wholeCount);
    while (decimals.size() > minDecimals && decimals.back() == '0') decimals.pop_back();
    // Tested on the rounded digits, so -0.001 with two decimals prints as "0.00" without a sign.
    const bool isZero = digits.find_first_not_of('0') == digits.npos;
    return (negative && !isZero ? "-" : "") + whole + (decimals.empty() ? "" : "." + decimals);
  }

 private:
  void Round(size_t decimals) {
    const size_t kept = wholeCount + decimals;
    // The first dropped digit alone decides. The sign is kept apart, so rounding up the digits
    // moves away from zero.
    bool carry = kept < digits.size() && digits[kept] >= '5';
    digits.resize(kept, '0');
    for (size_t i = kept; carry && i-- > 0;) {
      carry = digits[i] == '9';
      digits[i] = carry ? '0' : static_cast<char>(digits[i] + 1);
    }
    // The carry ran past the first digit: 9.96 to one decimal goes from "99" to "00" and then
    // "100", and the larger wholeCount makes it 10.0.
    if (carry) {
      digits.insert(0, 1, '1');
      ++wholeCount;
    }
  }

  bool negative;
  std::string digits;
  size_t wholeCount = 0;
};

std::string ApplyForm(Decimal number, std::string_view form) {
  // A picture: zeros count the digits that must appear, and every place after the point counts
  // towards the maximum. "0.##" gives at least one whole digit and zero to two decimals.
  if (form.find_first_not_of("0#.") == form.npos) {
    const size_t point = std::min(form.find('.'), form.size());
    const std::string_view decimals = form.substr(std::min(point + 1, form.size()));
    const auto zeros = [](std::string_view part) { return std::count(part.begin(), part.end(), '0'); };
    return number.Print(zeros(form.substr(0, point)), zeros(decimals), decimals.size());
  }
  // A letter alone means two decimals, except for D, which then pads to one digit. A count that
  // does not parse becomes -1 and falls through to Reject.
  const int count = form.size() == 1 ? 2 : ParseInt(form.substr(1)).value_or(-1);
  if (count >= 0 && count < 100) {
    switch (ToUpper(form)[0]) {
      case 'F': return number.Print(1, count, count);
      case 'N': return number.Print(1, count, count, true);
      case 'D': return number.Print(form.size() == 1 ? 1 : std::max(count, 1), 0, 0);
      case 'P': number.MultiplyBy100(); return number.Print(1, count, count, true) + "%";
      default: break;
    }
  }
  Reject("Unknown number form", form);
}

struct Printer {
  std::string_view form;

  std::string operator()(bool truth) const { return truth ? "True" : "False"; }
  std::string operator()(std::string_view text) const { return std::string(text); }
  std::string operator()(int64_t number) const { return Shape(std::to_string(number)); }

  std::string operator()(std::floating_point auto number) const {
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
    char text[400];  // holds any double in fixed notation
    // A negative zero is replaced by plain 0, which would otherwise print as "-0".
    return Shape({text, std::to_chars(text, std::end(text), number == 0 ? 0 : number, std::chars_format::fixed).ptr});
  }

  std::string Shape(std::string plain) const { return form.empty() ? plain : ApplyForm(Decimal(plain), form); }
};

}  // namespace

std::string ToText(FormatArg value, std::string_view form) { return std::visit(Printer{form}, value.value); }

std::string FormatTextList(std::string_view pattern, std::span<const FormatArg> values) {
  std::string text;
  for (size_t at = 0; at < pattern.size(); ++at) {
    const char c = pattern[at];
    if (c != '{' && c != '}') {
      text += c;
    } else if (at + 1 < pattern.size() && pattern[at + 1] == c) {
      // The increment here and the one in the loop together step over both braces.
      text += pattern[at++];
    } else {
      const size_t end = pattern.find('}', at);
      // A closing brace that gets here has no opening one, since the closing brace of a
      // placeholder is skipped along with its field.
      if (c == '}' || end == pattern.npos) Reject("Unmatched brace in", pattern);
      // For "{0:F1}" the field is "0:F1", which splits into index 0 and form "F1".
      const std::string_view field = pattern.substr(at + 1, end - at - 1);
      const size_t colon = field.find(':');
      const int index = ParseInt(field.substr(0, colon)).value_or(-1);
      if (index < 0 || index >= std::ssize(values)) Reject("A placeholder has no value in", pattern);
      text += ToText(values[index], colon == field.npos ? "" : field.substr(colon + 1));
      at = end;
    }
  }
  return text;
}

}  // namespace tovake
