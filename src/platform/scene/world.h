#pragma once

#include <typeinfo>
#include <unordered_map>

#include "platform/scene/game_object.h"
#include "platform/scene/hook_list.h"

namespace tovake {

// Owns an Application's game objects and runs their life cycle. Internal to the engine: game code uses game_object.h.
class World {
 public:
  // Outside the scene no hook runs. Templates stay there; scenes and copies are put together there.
  GameObject& CreateOutsideScene(std::string name, Transform* parent);
  // Keeps the local placement.
  void EnterScene(GameObject& root, Transform* parent);
  // Destroys the scene, but for what is kept across scenes, and makes the children of `holder` its new roots.
  void ReplaceScene(GameObject& holder);
  const std::vector<Transform*>& SceneRoots() const { return sceneRoots; }
  std::vector<Transform*>& RootsBeside(const GameObject& root) { return root.inScene ? sceneRoots : otherRoots; }

  // Brings a tree's activity up to date with its ancestors', and runs the hooks that follow from that.
  void Refresh(GameObject& root);

  void Enlist(Component& component);
  void Unlist(Component& component);
  void Unlist(Component& component, FrameHook hook);
  void StartNewComponents();
  void RunHook(FrameHook hook);

  void Index(Component& component);
  Component* FindActive(ComponentSearch::Matcher matches, std::vector<Component*>* all);

  void Doom(Object& objectOrComponent) { doomed.emplace_back(objectOrComponent); }
  void FinishDestruction();
  void Clear();

 private:
  void MarkActivity(GameObject& object);
  void CatchUpFrom(size_t first);
  void Retire(Object& objectOrComponent);
  void NotifyDestroyed(GameObject& object);
  void NotifyDestroyed(Component& component);
  void Free(GameObject& object);
  // In a program that shows nothing, takes a new component off the hooks that its class declares only show.
  void PassOverWhatOnlyShows(Component& component);

  std::vector<std::unique_ptr<GameObject>> objects;
  std::vector<Transform*> sceneRoots;
  std::vector<Transform*> otherRoots;

  std::vector<Component*> changed;  // a stack: the hooks of one change may cause others
  std::vector<Ref<Component>> unstarted;
  std::array<HookList<Component*>, kFrameHookCount> hookLists;
  std::unordered_map<const TypeInfo*, uint8_t> hooksThatOnlyShow;  // by class, a bit for each FrameHook

  std::vector<std::vector<Ref<Component>>> instancesByClass;  // each oldest first
  std::unordered_map<const std::type_info*, size_t> classNumbers;
  std::unordered_map<ComponentSearch::Matcher, std::vector<signed char>>
      verdicts;  // by class: yes 1, no -1, untested 0

  std::vector<Ref<Object>> doomed;
};

}  // namespace tovake
