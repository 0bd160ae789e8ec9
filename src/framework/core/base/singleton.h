#pragma once

#include <string_view>
#include <typeinfo>

#include "platform/scene/game_object.h"

namespace tovake {

// Declared in a singleton class as `static constexpr SingletonPrefabAttribute kPrefab{"Path"}`: the resource that is
// instantiated when the scene holds no instance.
struct SingletonPrefabAttribute {
  std::string_view Name;
};

// Throws when there is no such template.
GameObject& InstantiateResource(std::string_view path);
// With its namespaces inside tovake, as in "MainMenu.MainMenuUIManager".
std::string FullClassName(const std::type_info& type);

// Where an Application remembers its one T.
template <class T>
struct SingleInstance {
  static Ref<T>& Held() { return App().Get<SingleInstance>().held; }
  static T* Find() {
    Ref<T>& instance = Held();
    if (!instance) instance = FindObjectOfType<T>();
    return instance;
  }

  Ref<T> held;
};

// The base of a manager T that a scene holds one of. T's Describe extends Component.
template <class T>
class Singleton : public Component {
 public:
  // The first active T, remembered until it is destroyed. None when there is none.
  static T* instance() {
    if constexpr (requires { T::kPrefab; }) {
      if (!SingleInstance<T>::Find()) Guarded(nullptr, InstantiatePrefab);
    }
    return SingleInstance<T>::Find();
  }

 protected:
  // For the OnCreate of a manager that lasts the whole run. A later copy has its object destroyed and gets false.
  bool PersistOrDestroyDuplicate() {
    if (const Component* first = instance(); first && first != this) {
      Destroy(GetGameObject());
      return false;
    }
    GetTransform().SetParent(nullptr);
    GetGameObject().KeepAcrossScenes();
    return true;
  }

 private:
  static void InstantiatePrefab() {
    GameObject& object = InstantiateResource(T::kPrefab.Name.empty() ? FullClassName(typeid(T)) : T::kPrefab.Name);
    SingleInstance<T>::Held() = object.GetComponent<T>();
  }
};

}  // namespace tovake
