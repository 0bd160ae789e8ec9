#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/data/type_info.h"
#include "platform/scene/application.h"
#include "platform/scene/routine.h"

namespace tovake {

class Component;
class GameObject;
class Transform;

// Present readies what is drawn of the frame, such as limbs posed from the animation's time, particles and trails. It
// runs after every LateUpdate, in the Effects phase, and only where a graphics device draws.
enum class FrameHook { FixedUpdate, Update, LateUpdate, Present };
inline constexpr size_t kFrameHookCount = 4;

// A program that shows nothing, as a dedicated server, does no work that is only seen or heard, and no class asks
// whether it shows: it never lists a Present hook, nor a hook that a class declares in its Describe as
// `type.With(OnlyShows{FrameHook::LateUpdate})`, for a hook that only moves a camera, a label, a limb or a bar. A
// method that data wires to is marked the same way, with `.OnlyShows()` after it, and such a program leaves its wires
// out.
struct OnlyShows : TypeTrait {
  explicit OnlyShows(FrameHook hook) : hook(hook) {}
  FrameHook hook;
};

// Lookups by type, shared by GameObject and Component. T may be a base class or an interface; nothing found is null.
class ComponentSearch {
 public:
  using Matcher = bool (*)(Component&);

  template <class T>
  static bool Is(Component& component) {
    return dynamic_cast<T*>(&component) != nullptr;
  }
  // What Is<T> has accepted, as a T. A class of components is reached without the search through the type's bases
  // that a dynamic cast makes again; only an interface, reached across, needs it.
  template <class T>
  static T* As(Component* accepted) {
    if constexpr (requires(Component* component) { static_cast<T*>(component); }) {
      return static_cast<T*>(accepted);
    } else {
      return dynamic_cast<T*>(accepted);
    }
  }

  template <class T>
  T* GetComponent() const {
    return As<T>(Search(Is<T>, Reach::Self, true, nullptr));
  }
  // The object itself comes first, then its descendants, depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return As<T>(Search(Is<T>, Reach::Children, includeInactive, nullptr));
  }
  // The object itself comes first, then its ancestors, active or not.
  template <class T>
  T* GetComponentInParent() const {
    return As<T>(Search(Is<T>, Reach::Parents, true, nullptr));
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    return SearchAll<T>(Reach::Self, true);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    return SearchAll<T>(Reach::Children, includeInactive);
  }

 protected:
  GameObject* gameObject = nullptr;  // engine-owned, and never outlived by its components

 private:
  enum class Reach { Self, Children, Parents };

  // Gives the first match, or with `all` appends every match to it.
  Component* Search(Matcher matches, Reach reach, bool includeInactive, std::vector<Component*>* all) const;

  template <class T>
  std::vector<T*> SearchAll(Reach reach, bool includeInactive) const {
    std::vector<Component*> all;
    Search(Is<T>, reach, includeInactive, &all);
    std::vector<T*> typed(all.size());
    for (size_t i = 0; i < all.size(); ++i) typed[i] = As<T>(all[i]);
    return typed;
  }
};

// One behaviour of a GameObject. It is not attached yet while its constructor runs: set up in OnCreate.
class Component : public Object, public ComponentSearch {
 public:
  static void Describe(Type<Component>& type);

  GameObject& GetGameObject() const { return *gameObject; }
  Transform& GetTransform() const;
  const std::string& GetName() const;
  std::string DebugName() const override;

  bool IsEnabled() const { return enabled; }
  void SetEnabled(bool value);
  bool IsActiveAndEnabled() const;

  // Runs the first step now. The routine stops when the object is deactivated, so it does not start on an inactive one.
  RoutineHandle StartRoutine(Routine routine);
  void StopAllRoutines();

 protected:
  // Takes the component off a hook's list for good. A hook that is not overridden does so the first time it is called.
  void LeaveFrameHook(FrameHook hook);

 private:
  friend class GameObject;
  friend class World;

  // The hooks are private because there is never a reason to call these bodies.
  virtual void OnCreate() {}  // at the object's first activation, even when the component is disabled
  virtual void OnEnable() {}
  virtual void OnStart() {}  // once, before its first frame hook
  virtual void OnFixedUpdate() { LeaveFrameHook(FrameHook::FixedUpdate); }
  virtual void OnUpdate() { LeaveFrameHook(FrameHook::Update); }
  virtual void OnLateUpdate() { LeaveFrameHook(FrameHook::LateUpdate); }
  virtual void OnPresent() { LeaveFrameHook(FrameHook::Present); }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}  // only if OnCreate has run
  // For the engine's own lists of what runs: IsActiveAndEnabled has just turned, before OnEnable or OnDisable.
  virtual void OnRunningChanged() {}

  // Runs whichever of OnCreate, OnEnable and OnDisable the present state calls for.
  void CatchUp();

  static constexpr int kUnlisted = -1;
  static constexpr int kNeverListed = -2;

  std::array<int, kFrameHookCount> hookPositions{kUnlisted, kUnlisted, kUnlisted, kUnlisted};
  bool enabled = true;
  bool created = false;
  bool running = false;  // between OnEnable and OnDisable
  bool started = false;
  bool dying = false;
  bool hasRoutines = false;
};

}  // namespace tovake
