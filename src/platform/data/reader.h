#pragma once

#include <span>

#include "platform/data/node.h"
#include "platform/data/type_info.h"

namespace tovake {

class Asset;
class GameObject;

// The class that a reference or a load asks for.
struct WantedClass {
  template <class T>
  static WantedClass Of() {
    return {&typeid(T), [](Object* object) { return dynamic_cast<T*>(object) != nullptr; },
            std::is_base_of_v<Asset, T>};
  }

  const std::type_info* type;
  bool (*accepts)(Object* object);
  bool isAsset;
};

// Resolves the references in the values being read. On its own it reaches assets and templates; while a tree is being
// built, also the objects of that tree. Every failure is a DataError.
class Reader {
 public:
  virtual ~Reader() = default;

  // None for a null node.
  Object* ReadReference(const Node& node, const WantedClass& wanted);
  // "Path/Class.Method", or {call: ..., with: constant}, for an event with these arguments.
  Binding ReadCall(const Node& node, std::span<const TypeId> arguments);
  // "Path/Class.Member", a field or method that gives this type.
  Binding ReadMember(const Node& node, TypeId result);

 protected:
  // The object at `path`, as seen from where `node` was written. None when the path leads nowhere.
  virtual GameObject* FindObject(const Node& node, std::string_view path);
  // The component that a file lists under `key`, or whose class is or extends the one of that name.
  virtual Object* FindComponent(GameObject& object, std::string_view key);

 private:
  Object* FindNamedComponent(const Node& node, std::string_view pathAndKey);
  Binding ReadTarget(const Node& node, const TypeInfo*& type, std::string_view& member);
};

// The object itself if it is of the wanted class, else, for a game object, its first component that is.
Object* PickWanted(Object& object, const WantedClass& wanted);

// Runs the object's OnLoaded, and blames `node` for a DataError that names no place.
void FinishLoading(Object& object, const Node& node);

}  // namespace tovake
