/*
 * Paints sprites and textures as quads. For a sprite without a border, Image::Paint cuts rectangle
 * and texture by the same fractions, so a partial fill reveals the sprite instead of squeezing it.
 * A border leads to PaintSliced, unless the fill is a turn, which goes through Sweep. The helpers
 * work in fractions of a rectangle, from (0, 0) at its min to (1, 1) at its max.
 */
#include "platform/ui/image.h"

#include "platform/data/describe.h"
#include "platform/ui/painter.h"

namespace tovake {
namespace {

using Fill = Image::Fill;

constexpr Rect kWhole{{0, 0}, {1, 1}};

Vec2 PointOf(Rect rect, Vec2 fraction) { return rect.min + rect.Size() * fraction; }
Rect PartOf(Rect rect, Rect fraction) { return {PointOf(rect, fraction.min), PointOf(rect, fraction.max)}; }
Rect Scaled(Rect rect, Vec2 factor) { return PartOf(rect, {0.5f - factor / 2.0f, 0.5f + factor / 2.0f}); }
bool IsRadial(Fill fill) { return fill == Fill::Clockwise || fill == Fill::Anticlockwise; }

Rect FilledFraction(Fill fill, float amount) {
  switch (fill) {
    case Fill::Right: return {{0, 0}, {amount, 1}};
    case Fill::Left: return {{1 - amount, 0}, {1, 1}};
    case Fill::Up: return {{0, 0}, {1, amount}};
    case Fill::Down: return {{0, 1 - amount}, {1, 1}};
    default: return kWhole;
  }
}

// One quad for each quarter that the turn reaches, from the middle out to the edge.
std::span<const Quad> Sweep(Rect rect, Rect uv, float amount, bool clockwise, std::array<Quad, 4>& quads) {
  // A turn of 0 is the top, and 1 comes back to it. Dividing by the larger component pushes the
  // point out to the edge of the unit square: a clockwise 0.125 gives the corner (1, 1).
  const auto edge = [clockwise](float turn) {
    const Vec2 direction{std::sin(2 * kPi * turn) * (clockwise ? 1 : -1), std::cos(2 * kPi * turn)};
    return 0.5f + 0.5f * direction / std::max(std::abs(direction.x), std::abs(direction.y));
  };
  size_t count = 0;
  // The amount must not exceed 1, as there is room for four quads. An amount of 0.6 gives three,
  // starting at 0, 0.25 and 0.5. The point halfway through a quarter keeps the corner of the
  // square.
  for (float from = 0; from < amount; from += 0.25f, ++count) {
    const Vec2 points[] = {Vec2(0.5f), edge(from), edge(std::min(from + 0.125f, amount)),
                           edge(std::min(from + 0.25f, amount))};
    for (size_t i = 0; i < 4; ++i) {
      quads[count].corners[i] = PointOf(rect, points[i]);
      quads[count].uvs[i] = PointOf(uv, points[i]);
    }
  }
  return {quads.data(), count};
}

}  // namespace

void Graphic::Describe(Type<Graphic>& type) {
  type.Extends<UiElement>().FIELD(color).FIELD(raycastTarget).METHOD(SetColor).METHOD(SetAlpha);
}

void Image::Describe(Type<Image>& type) {
  type.Extends<Graphic>().OPTIONAL(sprite).FIELD(scaling).FIELD(borderScale).FIELD(fill).FIELD(fillAmount);
  type.METHOD(SetFillAmount).Method("SetSprite", [](Image& self, Ref<Sprite> value) { self.sprite = value; });
}
REGISTER_TYPE(Image);

void Image::SetNativeSize() {
  if (RectTransform* rect = GetComponent<RectTransform>(); rect && sprite) rect->size = sprite->size;
}

void Image::Paint(Painter& painter, Rect rect) {
  const float amount = Clamp01(fillAmount);
  if (!(amount > 0) || rect.Size().x <= 0 || rect.Size().y <= 0) return;
  const Rect filled = FilledFraction(fill, amount);
  // The slices are laid out in the filled part alone, so a growing bar keeps its border at both
  // ends.
  if (sprite && sprite->border != Vec4(0) && !IsRadial(fill)) return PaintSliced(painter, PartOf(rect, filled));

  // A sprite of 100 by 50 in a rectangle of 200 by 200 has a stretch of (2, 4). Fit takes 2 and
  // shrinks the rectangle to 200 by 100; Cover takes 4 and shows only the middle half of the
  // sprite's width.
  const Vec2 stretch = sprite ? rect.Size() / Vec2(sprite->size) : Vec2(1);
  const float scale = scaling == Scaling::Fit ? std::min(stretch.x, stretch.y) : std::max(stretch.x, stretch.y);
  const Rect uv = scaling == Scaling::Cover ? Scaled(kWhole, stretch / scale) : kWhole;
  if (scaling == Scaling::Fit) rect = Scaled(rect, scale / stretch);

  std::array<Quad, 4> quads{Quad::Of(PartOf(rect, filled), PartOf(uv, filled))};
  const auto shown =
      IsRadial(fill) ? Sweep(rect, uv, amount, fill == Fill::Clockwise, quads) : std::span<const Quad>(quads.data(), 1);
  painter.DrawSprite(sprite, scale, shown, color);
}

// In a rectangle too small for them the borders shrink evenly, so that round corners stay round.
void Image::PaintSliced(Painter& painter, Rect rect) const {
  const Vec2 low{sprite->border[0], sprite->border[1]};
  const Vec2 high{sprite->border[2], sprite->border[3]};
  // An axis without borders gives infinity and so sets no limit. Borders of 20 and 20 in a width
  // of 30 give 0.75, so they are drawn 15 wide and the middle vanishes.
  const Vec2 room = rect.Size() / (low + high);
  const float scale = std::min({borderScale, room.x, room.y});
  const Vec2 edges[] = {rect.min, rect.min + low * scale, rect.max - high * scale, rect.max};
  const Vec2 uvs[] = {Vec2(0), low / Vec2(sprite->size), 1.0f - high / Vec2(sprite->size), Vec2(1)};

  std::array<Quad, 9> quads;
  for (size_t i = 0; i < quads.size(); ++i) {
    const auto cell = [x = i % 3, y = i / 3](const Vec2* grid) {
      return Rect{{grid[x].x, grid[y].y}, {grid[x + 1].x, grid[y + 1].y}};
    };
    quads[i] = Quad::Of(cell(edges), cell(uvs));
  }
  painter.DrawSprite(sprite, scale, quads, color);
}

void RawImage::Describe(Type<RawImage>& type) {
  type.Extends<Graphic>().OPTIONAL(texture).FIELD(uvPosition).FIELD(uvSize);
}
REGISTER_TYPE(RawImage);

void RawImage::Paint(Painter& painter, Rect rect) {
  if (texture) painter.DrawTexture(*texture, Quad::Of(rect, {uvPosition, uvPosition + uvSize}), color);
}

}  // namespace tovake
