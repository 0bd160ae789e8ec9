#include "framework/core/helpers/string_helpers.h"
#include "platform/scene/game_object.h"
#include "platform/text/format.h"
#include "platform/ui/text.h"

namespace tovake::StringHelper {

float MeasureTextMeshWidth(Text& textMesh, std::string_view text) {
  if (text.empty()) return 0;
  // Layout drops white space at the ends of a line, so that is measured between two letters.
  if (!StringExtension::HasValue(text)) {
    return MeasureTextMeshWidth(textMesh, FormatText("a{0}a", text)) - MeasureTextMeshWidth(textMesh, "aa");
  }
  textMesh.text = text;
  return textMesh.Measure(Vec2(INFINITY)).x * textMesh.GetTransform().WorldScale().x;
}

std::string WrapTextMesh(Text& textMesh, std::string_view text, float maxLineWidth, int maxLines,
                         bool appendEllipsisWhenOverflow) {
  const std::string source(text);  // `text` may view the label's own
  const std::string shown = textMesh.text;
  const auto measure = [&](std::string_view piece) { return MeasureTextMeshWidth(textMesh, piece); };
  std::string wrapped = WrapMeasured(measure, source, maxLineWidth, maxLines, appendEllipsisWhenOverflow);
  textMesh.text = shown;
  return wrapped;
}

}  // namespace tovake::StringHelper
