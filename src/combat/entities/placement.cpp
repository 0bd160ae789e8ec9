/*
 * Arranges children in a centred grid, switches objects on and off, and moves a transform. The
 * grid keeps filling and arranging apart: Spawn adds children without positioning them, so Place
 * has to run afterwards. Switching by id goes from the controller's lookup to an activater, which
 * may have to spawn its object first.
 */
#include "combat/entities/placement.h"

#include "framework/core/helpers/transform_helpers.h"
#include "framework/core/pooling/prefab_spawner.h"
#include "platform/data/describe.h"
#include "platform/graphics/particle_system.h"
#include "platform/text/format.h"

namespace tovake {

void GridPlacer::Describe(Type<GridPlacer>& type) {
  type.Extends<Component>().FIELD(columnSize).FIELD(spacing).OPTIONAL(prefab);
  type.METHOD(Place).METHOD(Spawn).METHOD(ClearChildren);
}
REGISTER_TYPE(GridPlacer);

void GridPlacer::OnLoaded() {
  if (columnSize < 1) throw DataError("columnSize must be at least 1");
}

void GridPlacer::Place() {
  const int count = GetTransform().ChildCount();
  // OnLoaded checks the loaded value, but the field is public and can change later; a zero would
  // make the divisions below fail.
  const int width = std::max(columnSize, 1);
  // Rounds up, so that a partly filled row counts: 23 children at width 10 give (23 + 9) / 10 = 3
  // rows.
  const int rows = (count + width - 1) / width;
  for (int i = 0; i < count; ++i) {
    const int row = i / width;
    // A short last row is centred by its own length. With 23 children at width 10, row 2 has 3
    // columns and x runs from -1 to 1, while a full row runs from -4.5 to 4.5.
    const int columns = std::min(width, count - row * width);
    const Vec3 cell(i % width - (columns - 1) / 2.0f, 0, row - (rows - 1) / 2.0f);
    GetTransform().GetChild(i).SetPosition(GetTransform().Position() + cell * spacing);
  }
}

void GridPlacer::Spawn(int spawnCount) {
  if (!prefab) return;
  for (int i = 0; i < spawnCount; ++i) Instantiate(*prefab, &GetTransform());
}

void GridPlacer::ClearChildren() { TransformExtensions::ClearChildren(GetTransform(), true); }

void ObjectActivater::Describe(Type<ObjectActivater>& type) {
  type.Extends<Component>().OPTIONAL(obj).OPTIONAL(spawner).FIELD(assignToObjectOnSpawned);
  type.FIELD(replayParticleSystemOnReactivate).METHOD(Activate).METHOD(Deactivate).METHOD(SetActivation);
}
REGISTER_TYPE(ObjectActivater);

void ObjectActivater::Activate() {
  if (!obj && spawner) {
    GameObject* spawned = spawner->Spawn();
    // With the flag off, obj stays null, so this call ends after spawning and the next one spawns
    // another object.
    if (assignToObjectOnSpawned) obj = spawned;
  }
  if (!obj) return;

  if (!obj->IsActiveSelf()) {
    obj->SetActive(true);
  } else if (replayParticleSystemOnReactivate) {
    if (ParticleSystem* particles = obj->GetComponent<ParticleSystem>()) particles->Restart();
  }
}

void ObjectActivater::Deactivate() {
  if (obj) obj->SetActive(false);
}

void ObjectActivaterController::Describe(Type<ObjectActivaterController>& type) {
  type.Extends<Component>().FIELD(activaterLookup).METHOD(SetObjectActivation);
}
REGISTER_TYPE(ObjectActivaterController);

void ObjectActivaterController::SetObjectActivation(const std::string& id, bool set) {
  const Ref<ObjectActivater>* activater = activaterLookup.Find(id);
  if (!activater) return LogInfo("Object activater not found. {} | {} | {}", id, ToText(set), activaterLookup.size());
  (*activater)->SetActivation(set);
}

void ObjectMover::Describe(Type<ObjectMover>& type) {
  type.Extends<Component>().OPTIONAL(target).FIELD(moveMode).FIELD(moveOffset).FIELD(destination);
  type.OPTIONAL(destinationObject).METHOD(Move);
}
REGISTER_TYPE(ObjectMover);

void ObjectMover::Move() {
  if (!target) return;
  if (moveMode == MoveMode::ByOffset) {
    target->SetPosition(target->Position() + moveOffset);
  } else if (moveMode == MoveMode::ToDestination) {
    target->SetPosition(destination);
  } else if (destinationObject) {
    target->SetPosition(destinationObject->Position());
  }
}

}  // namespace tovake
