/*
 * Shows a string through two cached layouts: one for the rectangle it is drawn in and one for the
 * space a caller of Measure asks about, so that the two do not keep undoing each other. Paint
 * takes glyph places from the first and draws outlines before letters.
 */
#include "platform/ui/text.h"

#include "platform/data/describe.h"
#include "platform/ui/painter.h"

namespace tovake {
namespace {

constexpr float kShadowPerOutline = 0.7f;

}  // namespace

void Text::Describe(Type<Text>& type) {
  type.Extends<Graphic>().FIELD(text).FIELD(font).FIELD(size).FIELD(minScale).FIELD(lineHeight).FIELD(align);
  type.FIELD(overflow).FIELD(wrap).FIELD(capitals).FIELD(rich).FIELD(outline).FIELD(outlineColor).METHOD(SetText);
}
REGISTER_TYPE(Text);

const TextLayout& Text::CachedLayout::For(const Text& label, Vec2 newBox) {
  // The box is unset at first, so the first call builds. Only the TextStyle part of the label is
  // compared: a new colour or outline costs no layout.
  if (box != newBox || text != label.text || style != label) {
    box = newBox;
    text = label.text;
    style = label;
    layout.Build(text, style, newBox, App().Get<FontMetrics>());
  }
  return layout;
}

const TextLayout& Text::Layout() { return shown.For(*this, LocalRect(GetTransform()).Size()); }

Vec2 Text::Measure(Vec2 available) { return measured.For(*this, available).extent; }

// All outlines go first, so that none covers a neighbouring letter.
void Text::Paint(Painter& painter, Rect rect) {
  const TextLayout& layout = shown.For(*this, rect.Size());
  const Vec2 origin{rect.min.x, rect.max.y};
  if (outline > 0) {
    const Color edge = outlineColor.WithAlpha(outlineColor.a * color.a * color.a);  // or it shows through a fade
    for (const PlacedGlyph& glyph : layout.glyphs) {
      // A second, lower copy makes the shadow: size 24 with outline 0.1 puts it 1.68 units down.
      painter.DrawGlyph(glyph, origin - Vec2(0, glyph.size * outline * kShadowPerOutline), outline, edge);
      painter.DrawGlyph(glyph, origin, outline, edge);
    }
  }
  for (const PlacedGlyph& glyph : layout.glyphs) {
    // A colour from markup replaces the label's but still fades with its alpha.
    painter.DrawGlyph(glyph, origin, 0, glyph.color ? glyph.color->WithAlpha(glyph.color->a * color.a) : color);
  }
}

}  // namespace tovake
