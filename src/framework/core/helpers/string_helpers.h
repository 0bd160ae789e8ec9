// Text tests, word wrapping and version numbers. Widths and positions count code points.
#pragma once

#include <climits>
#include <functional>
#include <string>
#include <string_view>

namespace tovake {

class Text;

namespace StringExtension {
bool HasValue(std::string_view text, bool ignoreWhiteSpace = true);
}

namespace StringHelper {

std::string ReverseString(std::string_view text);

// Breaks at white space into lines of at most `width` characters, each ended by a newline.
std::string WrapWord(std::string_view text, int width);
// The length of the piece at `pos` that ends before the last run of white space within `max` characters.
int BreakLine(std::u32string_view text, int pos, int max);

// Wraps by measured width; text that needs more than `maxLines` is cut off.
std::string WrapTextMesh(Text& textMesh, std::string_view text, float maxLineWidth, int maxLines = INT_MAX,
                         bool appendEllipsisWhenOverflow = true);
// Leaves the label's text changed.
float MeasureTextMeshWidth(Text& textMesh, std::string_view text);

using MeasureWidth = std::function<float(std::string_view)>;
std::string WrapMeasured(const MeasureWidth& measure, std::string_view text, float maxLineWidth, int maxLines,
                         bool appendEllipsisWhenOverflow);

}  // namespace StringHelper

namespace VersionUtility {
// 1 when the first dotted version is the higher, -1 when it is the lower, else 0. Parts that are no number are dropped.
int CompareVersion(std::string_view version1, std::string_view version2);
}  // namespace VersionUtility

}  // namespace tovake
