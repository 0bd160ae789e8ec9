#pragma once

#include "platform/ui/canvas.h"

namespace tovake {

// Gives each active child that has a RectTransform a cell, in order. In a row or a column, children without a size
// along it share the room that the others leave. A grid has as many columns of its first child's size as fit.
class LayoutGroup : public UiElement, public Measurable {
 public:
  NAMED_MEMBER_ENUM(Direction, Column, Row, Grid);

  static void Describe(Type<LayoutGroup>& type);

  // Happens by itself in every frame; call it to read the children's places sooner.
  void Recalculate();
  void Arrange(UiState& state) override;
  Vec2 Measure(Vec2 available) override;

  Direction direction = Direction::Column;
  float spacing = 0;
  Border padding;
  Alignment align = Alignment::Center;  // of the children as a block, where they leave room
  bool reversed = false;
  Ref<GameObject> whenEmpty;  // active only while there is no child to lay out

 private:
  // Fills `cells` from the top left corner of a space, and gives their extent.
  Vec2 Plan(Vec2 space);
  Vec2 PlanLine(Vec2 space);
  Vec2 PlanGrid(Vec2 space);
  void Place(Rect rect);

  struct Cell {
    Ref<RectTransform> child;
    Vec2 offset;  // right and down
    Vec2 size;
  };
  std::vector<Cell> cells;
};

}  // namespace tovake
