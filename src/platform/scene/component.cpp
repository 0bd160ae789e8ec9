/*
 * Searches the object tree for components, and turns changes of state into a component's
 * callbacks. SetEnabled only records the new value; CatchUp compares the present state with what
 * has already run and calls what is due.
 */
#include "platform/scene/component.h"

#include "platform/data/describe.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace tovake {

// With `all` the result is always null, so the walk never ends early. An inactive child is skipped
// with its whole subtree, but the object where the search starts is looked at even when inactive.
Component* ComponentSearch::Search(Matcher matches, Reach reach, bool includeInactive,
                                   std::vector<Component*>* all) const {
  if (!all) {
    if (Component* found = gameObject->FirstMatch(matches)) return found;
  } else {
    for (const auto& component : gameObject->Components()) {
      if (matches(*component)) all->push_back(component.get());
    }
  }

  const Transform& transform = gameObject->GetTransform();
  if (reach == Reach::Parents && transform.Parent()) {
    return transform.Parent()->Search(matches, reach, includeInactive, all);
  }
  if (reach == Reach::Children) {
    for (const Transform* child : transform.Children()) {
      if (!includeInactive && !child->gameObject->IsActiveSelf()) continue;
      if (Component* found = child->Search(matches, reach, includeInactive, all)) return found;
    }
  }
  return nullptr;
}

void Component::Describe(Type<Component>& type) { type.Extends<Object>().FIELD(enabled).METHOD(SetEnabled); }

Transform& Component::GetTransform() const { return gameObject->GetTransform(); }

const std::string& Component::GetName() const { return gameObject->name; }

std::string Component::DebugName() const { return gameObject->DebugName() + "/" + Object::DebugName(); }

void Component::SetEnabled(bool value) {
  enabled = value;
  CatchUp();
}

bool Component::IsActiveAndEnabled() const { return enabled && !dying && gameObject->IsActiveInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!gameObject->IsActiveInHierarchy()) {
    LogWarning("{}: a routine was not started, because the object is inactive", DebugName());
    return {};
  }
  // Set before Start, which runs the first step at once: a step that calls StopAllRoutines must
  // find it true. It may stay true after the routines have ended.
  hasRoutines = true;
  return App().Get<Routines>().Start(this, std::move(routine));
}

void Component::StopAllRoutines() {
  if (std::exchange(hasRoutines, false)) App().Get<Routines>().StopAll(this);
}

void Component::LeaveFrameHook(FrameHook hook) {
  App().GetWorld().Unlist(*this, hook);
  hookPositions[static_cast<size_t>(hook)] = kNeverListed;
}

void Component::CatchUp() {
  if (!gameObject->IsActiveInHierarchy() || dying) {
    StopAllRoutines();
  } else if (!created) {
    // Set first, so that an OnCreate that calls SetEnabled does not run again.
    created = true;
    Guarded(this, [&] { OnCreate(); });
  }

  if (running == IsActiveAndEnabled()) return;
  // Flipped before the callbacks, so that they may change the state themselves: if OnEnable calls
  // SetEnabled(false), the inner call sees `running` true, takes the component off the lists and
  // runs OnDisable before OnEnable returns.
  running = !running;
  OnRunningChanged();
  if (running) {
    App().GetWorld().Enlist(*this);
    Guarded(this, [&] { OnEnable(); });
  } else {
    App().GetWorld().Unlist(*this);
    Guarded(this, [&] { OnDisable(); });
  }
}

}  // namespace tovake
