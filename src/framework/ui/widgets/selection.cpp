/*
 * Tracks which items are hovered and selected, and tells listeners of each change. A click ends in
 * SetSelect, which asks the group for leave, stores the state, raises the item's event and then
 * reports to the group. The group keeps the list of selected items and, where it holds a single
 * one, deselects the old item through that same path before it lists the new one.
 */
#include "framework/ui/widgets/selection.h"

#include "platform/data/describe.h"

namespace tovake {

void SelectableItem::Describe(Type<SelectableItem>& type) {
  type.Extends<Component>().OPTIONAL(group).FIELD(canToggleSelection).FIELD(setSelectedAsDefault).METHOD(Initialize);
  type.Method("SetSelect", [](SelectableItem& self, bool set) { self.SetSelect(set); });
}
REGISTER_TYPE(SelectableItem);

void SelectableItem::Initialize() {
  if (setSelectedAsDefault) SetSelect(true);
}

void SelectableItem::SetSelect(bool set, bool passively) {
  // Setting the state it already has raises nothing, and leave is asked for selecting but not for
  // deselecting.
  if (set == isSelected || (set && group && !group->AllowNewSelection())) return;
  // Stored before the events, so a listener that asks or calls back sees the new state.
  isSelected = set;
  passively ? PassivelyDeselectedEvent.Raise(*this) : SelectionStateUpdatedEvent.Raise(*this, set);
  if (group) group->OnItemSelectionUpdated(*this, isSelected);
}

void SelectableItem::SetHover(bool set) {
  if (std::exchange(isHovered, set) != set) HoverStateUpdatedEvent.Raise(*this, set);
}

void SelectableItemGroup::Describe(Type<SelectableItemGroup>& type) {
  type.Extends<Component>().FIELD(hasSelectionAmountLimit).FIELD(maximumSelectionAmount);
  type.FIELD(ItemSelectionUpdatedEvent).METHOD(DeselectAll);
}
REGISTER_TYPE(SelectableItemGroup);

bool SelectableItemGroup::AllowNewSelection() const {
  // Below 2 the answer is yes, as the new item can take the old one's place. With a maximum of 3,
  // a third item is let in and a fourth refused.
  return maximumSelectionAmount < 2 || std::ssize(currentSelectedItems) < maximumSelectionAmount;
}

void SelectableItemGroup::OnItemSelectionUpdated(SelectableItem& item, bool isSelected) {
  // Clears out items that are gone, and the item itself, so that it is never listed twice.
  std::erase_if(currentSelectedItems, [&](SelectableItem* other) { return !other || other == &item; });
  if (isSelected) {
    const bool isSingle = hasSelectionAmountLimit && maximumSelectionAmount <= 1;
    // This call comes back into OnItemSelectionUpdated, which takes the old item off the list and
    // reports it before the new one.
    if (isSingle && !currentSelectedItems.empty()) currentSelectedItems.front()->SetSelect(false, true);
    currentSelectedItems.push_back(item);
  }
  ItemSelectionUpdatedEvent.Raise(item, isSelected);
}

void SelectableItemGroup::DeselectAll() {
  // Walks a copy, newest first, because each SetSelect changes the group's list.
  for (SelectableItem* item : std::vector(currentSelectedItems.rbegin(), currentSelectedItems.rend())) {
    if (item) item->SetSelect(false);
  }
}

void SelectableItemEvents::Describe(Type<SelectableItemEvents>& type) {
  type.Extends<Component>().FIELD(item).FIELD(hoveredEvent).FIELD(unhoveredEvent).FIELD(selectedEvent);
  type.FIELD(deselectedEvent).FIELD(passivelyDeselectedEvent);
}
REGISTER_TYPE(SelectableItemEvents);

void SelectableItemEvents::OnCreate() {
  item->HoverStateUpdatedEvent.Subscribe(
      this, [this](SelectableItem&, bool hovered) { (hovered ? hoveredEvent : unhoveredEvent).Raise(); });
  item->SelectionStateUpdatedEvent.Subscribe(
      this, [this](SelectableItem&, bool selected) { (selected ? selectedEvent : deselectedEvent).Raise(); });
  item->PassivelyDeselectedEvent.Subscribe(this, [this] { passivelyDeselectedEvent.Raise(); });
}

void SelectableObject::Describe(Type<SelectableObject>& type) {
  type.Extends<Component>().FIELD(SelectedEvent).FIELD(DeselectedEvent).METHOD(OnSelected).METHOD(OnDeselected);
}
REGISTER_TYPE(SelectableObject);

}  // namespace tovake
