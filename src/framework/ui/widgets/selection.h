// Selection by pointer, for elements that are not toggles.
#pragma once

#include <vector>

#include "platform/data/wiring.h"
#include "platform/ui/event_system.h"

namespace tovake {

class SelectableItemGroup;

class SelectableItem : public Component, public PointerListener {
 public:
  static void Describe(Type<SelectableItem>& type);

  // For the owner to call once it has set the item up.
  void Initialize();
  // A full group refuses silently. A passive change raises PassivelyDeselectedEvent in place of the usual event.
  void SetSelect(bool set, bool passively = false);
  void SetHover(bool set);
  bool IsSelected() const { return isSelected; }

  void OnPointerEnter(const PointerEvent&) final { SetHover(true); }
  void OnPointerExit(const PointerEvent&) final { SetHover(false); }
  void OnPointerClick(const PointerEvent&) final { SetSelect(!(canToggleSelection && isSelected)); }

  Ref<SelectableItemGroup> group;
  bool canToggleSelection = false;
  bool setSelectedAsDefault = false;
  Event<SelectableItem&, bool> HoverStateUpdatedEvent;
  Event<SelectableItem&, bool> SelectionStateUpdatedEvent;
  Event<SelectableItem&> PassivelyDeselectedEvent;

 private:
  bool isHovered = false;
  bool isSelected = false;
};

// With a limit of one, a new selection replaces the old; with a higher one, it is refused when the group is full.
class SelectableItemGroup : public Component {
 public:
  static void Describe(Type<SelectableItemGroup>& type);

  bool AllowNewSelection() const;
  void OnItemSelectionUpdated(SelectableItem& item, bool isSelected);
  void DeselectAll();

  bool hasSelectionAmountLimit = true;
  int maximumSelectionAmount = 1;
  EventList<SelectableItem&, bool> ItemSelectionUpdatedEvent;
  std::vector<Ref<SelectableItem>> currentSelectedItems;  // oldest first
};

// Lets data listen to an item.
class SelectableItemEvents : public Component {
 public:
  static void Describe(Type<SelectableItemEvents>& type);

  Ref<SelectableItem> item;
  EventList<> hoveredEvent;
  EventList<> unhoveredEvent;
  EventList<> selectedEvent;
  EventList<> deselectedEvent;
  EventList<> passivelyDeselectedEvent;

 private:
  void OnCreate() override;
};

// Two looks between which a panel switches by hand.
class SelectableObject : public Component {
 public:
  static void Describe(Type<SelectableObject>& type);

  void OnSelected() { SelectedEvent.Raise(); }
  void OnDeselected() { DeselectedEvent.Raise(); }

  EventList<> SelectedEvent;
  EventList<> DeselectedEvent;
};

}  // namespace tovake
