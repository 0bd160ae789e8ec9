/*
 * Matches the holder's children to a requested row count: missing rows are spawned, then the
 * children below the count are shown and the rest hidden.
 */
#include "framework/ui/list_binding.h"

#include "framework/core/pooling/prefab_spawner.h"
#include "platform/data/describe.h"

namespace tovake {

void ListElementFiller::Describe(Type<ListElementFiller>& type) {
  type.Extends<Component>().FIELD(holder).FIELD(spawner).FIELD(SpawnedEventList).METHOD(HideAllElements);
}
REGISTER_TYPE(ListElementFiller);

void ListElementFiller::TryFillOrHideUnusedElements(int totalElementRequired) {
  // With 2 children and 5 asked for, indexes 2 to 4 are spawned; a smaller request spawns none.
  for (int index = holder->ChildCount(); index < totalElementRequired; ++index) SpawnElement(index);
  SetElementsDisplay(totalElementRequired);
}

void ListElementFiller::SpawnElement(int childIndex) {
  GameObject* row = spawner->Spawn();
  if (!row) return;
  SpawnedEvent.Raise(childIndex, *row);
  SpawnedEventList.Raise(childIndex, *row);
}

void ListElementFiller::SetElementsDisplay(int totalElementRequired) {
  for (int i = 0; i < holder->ChildCount(); ++i)
    holder->GetChild(i).GetGameObject().SetActive(i < totalElementRequired);
}

}  // namespace tovake
