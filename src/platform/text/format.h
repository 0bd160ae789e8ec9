// Formatting with patterns that come from data, such as "Revive in {0:F1}".
//
// A number's form is one of: none (the shortest text that reads back the same), "F2" (fixed decimals), "N0" (fixed,
// with thousands separators), "P0" (times 100, with a percent sign), "D3" (zero-padded) or a picture such as "00" or
// "0.##". Halves round away from zero. Truth values print as "True" and "False".
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace tovake {

// A value to print. It only views a text, which must outlive it.
struct FormatArg {
  FormatArg(bool truth) : value(truth) {}
  template <std::integral T>
  FormatArg(T number) : value(static_cast<int64_t>(number)) {}
  FormatArg(float number) : value(number) {}
  FormatArg(double number) : value(number) {}
  FormatArg(const char* text) : value(std::string_view(text)) {}
  FormatArg(std::string_view text) : value(text) {}
  FormatArg(const std::string& text) : value(std::string_view(text)) {}

  std::variant<bool, int64_t, float, double, std::string_view> value;
};

// Throws std::invalid_argument for a form it does not know.
std::string ToText(FormatArg value, std::string_view form = {});

// Fills each "{index}" or "{index:form}"; "{{" and "}}" give a brace. Throws std::invalid_argument for a malformed
// pattern or an index with no value.
std::string FormatTextList(std::string_view pattern, std::span<const FormatArg> values);

template <class... Values>
std::string FormatText(std::string_view pattern, const Values&... values) {
  return FormatTextList(pattern, std::array<FormatArg, sizeof...(Values)>{FormatArg(values)...});
}

}  // namespace tovake
