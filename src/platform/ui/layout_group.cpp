/*
 * Lays out the active children in a row, a column or a grid. Plan rebuilds the cells, with offsets
 * that run right and down from the top left, and returns their extent; Place turns them into
 * rectangles and hands these to the children. Measure needs the extent alone, but it rebuilds the
 * cells as well.
 */
#include "platform/ui/layout_group.h"

#include "platform/data/describe.h"

namespace tovake {
namespace {

bool Stretches(const RectTransform& child, int axis) {
  using enum RectTransform::Fit;
  return child.size[axis] <= 0 && child.fit != Both && child.fit != (axis == 0 ? Width : Height);
}

}  // namespace

void LayoutGroup::Describe(Type<LayoutGroup>& type) {
  type.Extends<UiElement>().FIELD(direction).FIELD(spacing).FIELD(padding).FIELD(align).FIELD(reversed);
  type.OPTIONAL(whenEmpty);
}
REGISTER_TYPE(LayoutGroup);

void LayoutGroup::Recalculate() { Place(LocalRect(GetTransform())); }

void LayoutGroup::Arrange(UiState& state) {
  Place(state.rect);
  if (whenEmpty) whenEmpty->SetActive(cells.empty());
}

Vec2 LayoutGroup::Measure(Vec2 available) { return Plan(available - padding.Size()) + padding.Size(); }

void LayoutGroup::Place(Rect rect) {
  const Rect inner = padding.Inset(rect);
  const Vec2 extent = Plan(inner.Size());
  const Vec2 bottomLeft = inner.min + (inner.Size() - extent) * AlignmentPoint(align);
  for (const Cell& cell : cells) {
    // Offsets count down from the top while y grows upward: in an extent of 100, a cell 20 high at
    // offset 30 starts at 50.
    const Vec2 min = bottomLeft + Vec2(cell.offset.x, extent.y - cell.offset.y - cell.size.y);
    cell.child->SetCell({min, min + cell.size});
  }
}

Vec2 LayoutGroup::Plan(Vec2 space) {
  cells.clear();
  for (const Transform* child : GetTransform().Children()) {
    RectTransform* rect = child->GetGameObject().IsActiveSelf() ? child->GetComponent<RectTransform>() : nullptr;
    if (rect) cells.push_back({rect});
  }
  // Both plans need at least one cell: one subtracts 1 from the unsigned count, the other reads
  // cells[0].
  if (cells.empty()) return {};
  if (reversed) std::reverse(cells.begin(), cells.end());
  return direction == Direction::Grid ? PlanGrid(space) : PlanLine(space);
}

Vec2 LayoutGroup::PlanLine(Vec2 space) {
  const int along = direction == Direction::Row ? 0 : 1;
  const int across = 1 - along;
  Vec2 childSpace{0};
  if (std::isfinite(space[across])) childSpace[across] = space[across];

  Vec2 extent{0};
  float spare = space[along] - spacing * (cells.size() - 1);
  int stretching = 0;
  for (Cell& cell : cells) {
    cell.size = cell.child->SizeIn(childSpace) + cell.child->margin.Size();
    spare -= cell.size[along];
    stretching += Stretches(*cell.child, along);
    extent[across] = std::max(extent[across], cell.size[across]);
  }
  for (Cell& cell : cells) {
    // In a space of 300 with a spacing of 10, cells of 100, 0 and 0 leave 180, so the two that
    // stretch get 90 each. In an infinite space they keep their own size.
    if (Stretches(*cell.child, along) && spare > 0 && std::isfinite(spare)) cell.size[along] += spare / stretching;
    cell.size[across] = extent[across];
    cell.offset[along] = extent[along];
    extent[along] += cell.size[along] + spacing;
  }
  extent[along] -= spacing;
  return extent;
}

Vec2 LayoutGroup::PlanGrid(Vec2 space) {
  const Vec2 size = cells[0].child->SizeIn({}) + cells[0].child->margin.Size();
  const Vec2 step = size + spacing;
  // The spacing is added because the last column has none after it: a width of 320 with cells of
  // 100 and a spacing of 10 gives 330 / 110 = 3 columns.
  const auto columns = static_cast<size_t>(std::max(1.0f, std::min<float>(cells.size(), (space.x + spacing) / step.x)));
  for (size_t i = 0; i < cells.size(); ++i) cells[i] = {cells[i].child, step * Vec2(i % columns, i / columns), size};
  return step * Vec2(columns, (cells.size() + columns - 1) / columns) - spacing;
}

}  // namespace tovake
