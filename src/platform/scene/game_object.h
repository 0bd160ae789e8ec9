// The one header that a component needs: it brings in Component, Transform, Ref, Event, Routine, App() and the log.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace tovake {

// A named node of the scene, or of a template, that carries components.
class GameObject final : public Object, public ComponentSearch {
 public:
  static void Describe(Type<GameObject>& type);
  // Makes an empty, active object in the scene.
  static GameObject& Create(std::string name, Transform* parent = nullptr);

  Transform& GetTransform() const { return *transform; }
  // The Transform comes first.
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
  // On an active object the component is created and enabled before this returns.
  template <class T>
  T& AddComponent() {
    return static_cast<T&>(AddComponent(std::make_unique<T>()));
  }
  Component& AddComponent(std::unique_ptr<Component> component);

  bool IsActiveSelf() const { return activeSelf; }
  // It and all of its ancestors are active. Never true in a template.
  bool IsActiveInHierarchy() const { return activeInHierarchy; }
  void SetActive(bool value);

  // Spares a root object, with all below it, when the scene is replaced.
  void KeepAcrossScenes() { keptAcrossScenes = true; }
  bool IsKeptAcrossScenes() const { return keptAcrossScenes; }
  // The path from the root, such as "Hero/Body/Arm".
  std::string DebugName() const override;

  std::string name;
  std::string tag;
  int layer = 0;

 private:
  friend class ComponentSearch;
  friend class World;
  GameObject() { gameObject = this; }

  // The first component that a matcher accepts, or null. Heroes carry dozens of components and look each other up
  // every tick, so each answer is kept until the list of components changes.
  Component* FirstMatch(Matcher matches) const;
  void ForgetMatches() { matchesFound.clear(); }

  struct MatchFound {
    Matcher matches;
    Component* found;
  };

  std::vector<std::unique_ptr<Component>> components;
  mutable std::vector<MatchFound> matchesFound;
  Transform* transform = nullptr;
  size_t positionInWorld = 0;
  bool activeSelf = true;
  bool activeInHierarchy = false;
  bool inScene = false;  // read on roots only
  bool keptAcrossScenes = false;
  bool dying = false;
};

// Copies an object and all below it into the scene. References and wiring that pointed inside the original point to the
// same places inside the copy. The copy is placed before it is activated: at the original's local placement, or at the
// given one in world space.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
// The copy stays inactive until SetActive, so that it can be prepared before any hook runs.
GameObject& InstantiateInactive(const GameObject& original, Transform* parent = nullptr);

// Copies a component's whole object and gives the copy's component.
template <std::derived_from<Component> T, class... Placement>
T& Instantiate(const T& original, Placement... placement) {
  return *Instantiate(original.GetGameObject(), placement...).template GetComponent<T>();
}

// Takes effect at the end of the frame.
void Destroy(GameObject& object);
void Destroy(Component& component);

// Gives the first match on an active object, or with `all` appends every match to it.
Component* FindActiveComponent(ComponentSearch::Matcher matches, std::vector<Component*>* all);

template <class T>
T* FindObjectOfType() {
  return ComponentSearch::As<T>(FindActiveComponent(ComponentSearch::Is<T>, nullptr));
}

template <class T>
std::vector<T*> FindObjectsOfType() {
  std::vector<Component*> all;
  FindActiveComponent(ComponentSearch::Is<T>, &all);
  std::vector<T*> typed(all.size());
  for (size_t i = 0; i < all.size(); ++i) typed[i] = ComponentSearch::As<T>(all[i]);
  return typed;
}

// An object of the scene by its path from a root, such as "Canvas/Play", active or not.
GameObject* FindObject(std::string_view path);
// The active objects with a tag, in tree order.
std::vector<GameObject*> FindObjectsWithTag(std::string_view tag);
const std::vector<Transform*>& SceneRoots();

}  // namespace tovake
