/*
 * Owns the game objects and decides when their hooks run. A change of activity is first marked
 * through a whole tree, and only then do the affected components catch up. Running components wait
 * in unstarted until StartNewComponents puts them on the lists that RunHook walks. Destruction is
 * deferred: Doom only queues, and FinishDestruction runs the hooks of everything queued before it
 * frees anything.
 */
#include "platform/scene/world.h"

namespace tovake {

GameObject& World::CreateOutsideScene(std::string name, Transform* parent) {
  GameObject& object = *objects.emplace_back(std::unique_ptr<GameObject>(new GameObject));
  object.positionInWorld = objects.size() - 1;
  object.name = std::move(name);

  auto transform = std::make_unique<Transform>();
  transform->gameObject = &object;
  transform->parent = parent;
  transform->hookPositions.fill(Component::kNeverListed);
  object.transform = transform.get();
  // The transform is always the first component, which is why loops over components with hooks
  // begin at 1.
  object.components.push_back(std::move(transform));
  object.transform->Siblings().push_back(object.transform);
  return object;
}

void World::EnterScene(GameObject& root, Transform* parent) {
  Transform& transform = root.GetTransform();
  // Must come before inScene changes, as a root's list is chosen by that flag.
  std::erase(transform.Siblings(), &transform);
  transform.parent = parent;
  root.inScene = true;
  transform.Siblings().push_back(&transform);
  transform.MarkStale();
  Refresh(root);
}

void World::ReplaceScene(GameObject& holder) {
  // Again and again, since a destruction hook may leave new objects behind.
  do {
    FinishDestruction();
    for (Transform* root : sceneRoots) {
      if (!root->gameObject->keptAcrossScenes) Doom(*root->gameObject);
    }
  } while (!doomed.empty());

  // Every root is active before the first hook runs, so that hooks find all of the scene.
  const size_t first = changed.size();
  // Emptying the holder's list keeps its children from being destroyed along with it.
  for (Transform* root : std::exchange(holder.transform->children, {})) {
    root->parent = nullptr;
    root->MarkStale();
    root->gameObject->inScene = true;
    sceneRoots.push_back(root);
    MarkActivity(*root->gameObject);
  }
  Doom(holder);
  CatchUpFrom(first);
}

void World::Refresh(GameObject& root) {
  const size_t first = changed.size();
  MarkActivity(root);
  CatchUpFrom(first);
}

void World::MarkActivity(GameObject& object) {
  const Transform* parent = object.transform->parent;
  if (parent) object.inScene = parent->gameObject->inScene;
  const bool active =
      object.activeSelf && !object.dying && (parent ? parent->gameObject->activeInHierarchy : object.inScene);
  // An object whose activity stays the same cannot change that of its children, so the walk stops
  // here.
  if (std::exchange(object.activeInHierarchy, active) == active) return;

  for (size_t i = 1; i < object.components.size(); ++i) changed.push_back(object.components[i].get());
  for (Transform* child : object.transform->children) MarkActivity(*child->gameObject);
}

void World::CatchUpFrom(size_t first) {
  // Hooks run here may call Refresh, which pushes its own components above these and cuts the
  // stack back to where it found it. Indexes stay valid through that, while iterators would not.
  for (size_t i = first; i < changed.size(); ++i) changed[i]->CatchUp();
  changed.resize(first);
}

void World::Enlist(Component& component) {
  if (!component.started) {
    unstarted.emplace_back(component);
    return;
  }
  for (size_t hook = 0; hook < kFrameHookCount; ++hook) {
    // Skips hooks that already have a place as well as those marked kNeverListed, so enlisting
    // twice is harmless.
    if (component.hookPositions[hook] != Component::kUnlisted) continue;
    component.hookPositions[hook] = static_cast<int>(hookLists[hook].Add(&component));
  }
}

void World::Unlist(Component& component) {
  for (size_t hook = 0; hook < kFrameHookCount; ++hook) Unlist(component, static_cast<FrameHook>(hook));
}

void World::Unlist(Component& component, FrameHook hook) {
  int& position = component.hookPositions[static_cast<size_t>(hook)];
  if (position < 0) return;
  hookLists[static_cast<size_t>(hook)].Remove(static_cast<size_t>(position));
  position = Component::kUnlisted;
}

void World::StartNewComponents() {
  // The size is read again on each turn, so components enlisted by an OnStart hook are started in
  // the same pass.
  for (size_t i = 0; i < unstarted.size(); ++i) {
    Component* component = unstarted[i];
    if (!component || component->started || !component->running) continue;
    // Must be set before Enlist, which would otherwise put the component back into unstarted, and
    // this loop would not end.
    component->started = true;
    if (App().settings.showsNothing) PassOverWhatOnlyShows(*component);
    Enlist(*component);
    Guarded(component, [&] { component->OnStart(); });
  }
  unstarted.clear();
}

void World::RunHook(FrameHook hook) {
  StartNewComponents();

  // In the order of FrameHook's values; the assertion below checks only their number.
  static constexpr std::array kHooks{&Component::OnFixedUpdate, &Component::OnUpdate, &Component::OnLateUpdate,
                                     &Component::OnPresent};
  static_assert(kHooks.size() == kFrameHookCount);
  const auto index = static_cast<size_t>(hook);
  // The second function stores a component's new place in the list, which Unlist later relies on
  // to remove the right one.
  hookLists[index].Walk(
      [&](Component* component, size_t) { Guarded(component, [&] { (component->*kHooks[index])(); }); },
      [&](Component* component, size_t place) { component->hookPositions[index] = static_cast<int>(place); });
}

void World::PassOverWhatOnlyShows(Component& component) {
  component.hookPositions[static_cast<size_t>(FrameHook::Present)] = Component::kNeverListed;
  const RegisteredType* type = component.FindType();
  if (!type) return;
  // The declarations are read once per class. One for a hook of value 2 sets the bit 1 << 2, which
  // is 4.
  const auto [entry, isNew] = hooksThatOnlyShow.try_emplace(&type->info(), 0);
  if (isNew) {
    for (const OnlyShows* declared : type->info().Traits<OnlyShows>()) {
      entry->second |= static_cast<uint8_t>(1u << static_cast<unsigned>(declared->hook));
    }
  }
  for (size_t hook = 0; hook < kFrameHookCount; ++hook) {
    if (entry->second & (1u << hook)) component.hookPositions[hook] = Component::kNeverListed;
  }
}

void World::Index(Component& component) {
  // typeid gives the class of the complete object, so a component must be fully constructed before
  // it is indexed.
  const auto [entry, isNew] = classNumbers.try_emplace(&typeid(component), instancesByClass.size());
  if (isNew) instancesByClass.emplace_back();
  std::vector<Ref<Component>>& instances = instancesByClass[entry->second];
  // Destroyed components are swept out only when the list is full, so it grows only if the living
  // ones need the room.
  if (instances.size() == instances.capacity()) std::erase(instances, nullptr);
  instances.emplace_back(component);
}

Component* World::FindActive(ComponentSearch::Matcher matches, std::vector<Component*>* all) {
  std::vector<signed char>& verdictByClass = verdicts[matches];
  verdictByClass.resize(instancesByClass.size());
  for (size_t i = 0; i < instancesByClass.size(); ++i) {
    signed char& verdict = verdictByClass[i];
    if (verdict < 0) continue;
    for (Component* component : instancesByClass[i]) {
      if (!component) continue;
      // One instance answers for its whole class from then on, so a matcher may depend on nothing
      // but the class. The verdict stays 0 while the class has no living instance.
      if (verdict == 0) verdict = matches(*component) ? 1 : -1;
      if (verdict < 0) break;
      if (!component->gameObject->activeInHierarchy) continue;
      // Without a list the first active match is the answer; with one, all matches are gathered
      // and the result is null.
      if (!all) return component;
      all->push_back(component);
    }
  }
  return nullptr;
}

void World::FinishDestruction() {
  while (!doomed.empty()) {
    // All hooks run before anything is freed, so that objects which go together can still reach each other.
    for (size_t i = 0; i < doomed.size(); ++i) {
      // An entry is null if its object is already gone. Hooks may doom more objects, which this
      // same loop then reaches.
      if (doomed[i]) Retire(*doomed[i]);
    }
    for (Object* gone : std::exchange(doomed, {})) {
      if (auto* object = dynamic_cast<GameObject*>(gone)) {
        std::erase(object->transform->Siblings(), object->transform);
        Free(*object);
      } else if (auto* component = static_cast<Component*>(gone)) {
        GameObject& owner = *component->gameObject;
        std::erase_if(owner.components, [&](const auto& other) { return other.get() == component; });
        owner.ForgetMatches();
      }
    }
  }
}

void World::Retire(Object& objectOrComponent) {
  if (auto* object = dynamic_cast<GameObject*>(&objectOrComponent)) {
    object->dying = true;
    // Deactivates the whole tree first, so its components catch up with that before any OnDestroy
    // hook runs.
    Refresh(*object);
    NotifyDestroyed(*object);
  } else {
    NotifyDestroyed(static_cast<Component&>(objectOrComponent));
  }
}

void World::NotifyDestroyed(GameObject& object) {
  for (size_t i = 1; i < object.components.size(); ++i) NotifyDestroyed(*object.components[i]);
  // Walks a copy, because an OnDestroy hook may move children; one that has left for another
  // parent is spared.
  for (Transform* child : std::vector(object.transform->children)) {
    if (child->parent == object.transform) NotifyDestroyed(*child->gameObject);
  }
}

void World::NotifyDestroyed(Component& component) {
  // Something doomed twice, or both by itself and through its parent, is notified once.
  if (std::exchange(component.dying, true)) return;
  component.CatchUp();
  if (component.created) Guarded(&component, [&] { component.OnDestroy(); });
}

void World::Free(GameObject& object) {
  for (Transform* child : object.transform->children) Free(*child->gameObject);
  const size_t position = object.positionInWorld;
  // The last object fills the gap, so its stored position must follow. Of five objects, freeing
  // the one at 1 moves the one at 4 there.
  objects.back()->positionInWorld = position;
  std::swap(objects[position], objects.back());
  objects.pop_back();
}

void World::Clear() {
  for (std::vector<Transform*>* roots : {&sceneRoots, &otherRoots}) {
    // Repeats until the list is empty, since destruction hooks may create new roots.
    while (!roots->empty()) {
      for (Transform* root : *roots) Doom(*root->gameObject);
      FinishDestruction();
    }
  }
}

}  // namespace tovake
