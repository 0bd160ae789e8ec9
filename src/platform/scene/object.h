// Objects, and the two weak handles to them: Ref, to use one, and Owner, to tie a callback to one.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

namespace tovake {

class Object;
struct RegisteredType;
template <class T>
class Type;

// Outlives its object, so that handles can tell that the object is gone.
struct ObjectSlot {
  Object* object = nullptr;
  uint32_t index = 0;
  uint32_t generation = 0;
  uint32_t lease = 0;  // odd while a lease runs
};

// The base of game objects, components, assets and systems. An object belongs to the Application that is running when
// it is made, and neither it nor a handle to it may be used after that Application is gone.
class Object {
 public:
  static void Describe(Type<Object>&) {}

  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // Names the object in log lines.
  virtual std::string DebugName() const;
  // None for a class without REGISTER_TYPE.
  const RegisteredType* FindType() const;

  // A pooled object has several lives. Callbacks that it takes on during a lease are dropped when the lease ends.
  void BeginLease() { slot->lease |= 1; }
  void EndLease() { slot->lease += slot->lease & 1; }

  // Runs once every field in the object's file has been read; copies do not run it again. The place to derive data
  // from data, and to refuse wrong data by throwing DataError.
  virtual void OnLoaded() {}

 private:
  friend class UntypedRef;
  friend class Owner;

  ObjectSlot* slot;
  class ObjectSlots* slots;
  mutable const RegisteredType* registeredType = nullptr;
};

class UntypedRef {
 public:
  UntypedRef() = default;
  explicit UntypedRef(const Object* object)
      : slot(object ? object->slot : nullptr), generation(object ? slot->generation : 0) {}

  Object* GetObject() const { return slot && slot->generation == generation ? slot->object : nullptr; }
  explicit operator bool() const { return GetObject() != nullptr; }
  // The same on every run, and unchanged when the object is destroyed: a Ref is a sound key.
  uint64_t Id() const { return slot ? uint64_t{generation} << 32 | (slot->index + 1) : 0; }

 protected:
  [[noreturn]] static void ThrowAbsent(const char* function);

 private:
  const ObjectSlot* slot = nullptr;
  uint32_t generation = 0;
};

// A reference that may be absent, and becomes so when its object is destroyed. Using an absent one throws.
// T is an Object, or an interface that objects implement; it need only be complete where the Ref is followed.
template <class T>
class Ref : public UntypedRef {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : UntypedRef(ToObject(object)) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(U& object) : Ref(static_cast<T*>(&object)) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : UntypedRef(other) {}

  T* Get() const {
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<T*>(GetObject());
    } else {
      return dynamic_cast<T*>(GetObject());
    }
  }
  T* operator->() const {
    if (!GetObject()) ThrowAbsent(__PRETTY_FUNCTION__);
    return Get();
  }
  T& operator*() const { return *operator->(); }
  operator T*() const { return Get(); }
  explicit operator bool() const { return GetObject() != nullptr; }

  template <class U>
  bool operator==(const Ref<U>& other) const {
    return Id() == other.Id();
  }
  template <class U>
  bool operator==(U* object) const {
    return Get() == object;
  }
  bool operator==(std::nullptr_t) const { return !GetObject(); }
  std::strong_ordering operator<=>(const Ref& other) const { return Id() <=> other.Id(); }

 private:
  static const Object* ToObject(T* object) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return object;
    } else {
      return dynamic_cast<const Object*>(object);
    }
  }
};

// Whom a callback is for. The callback is dropped once its owner is destroyed, or despawned.
class Owner {
 public:
  Owner(const Object& object)
      : slot(object.slot), generation(slot->generation), lease(slot->lease & 1 ? slot->lease : 0) {}
  Owner(const Object* object) : Owner(*object) {}

  // For work that must finish whatever becomes of the scene.
  static constexpr Owner WholeRun() { return Owner(); }

  bool IsAlive() const { return !slot || (slot->generation == generation && (!lease || slot->lease == lease)); }
  // None for WholeRun, and once the object is destroyed.
  Object* GetObject() const { return slot && slot->generation == generation ? slot->object : nullptr; }
  bool operator==(const Owner& other) const { return slot == other.slot && generation == other.generation; }

 private:
  constexpr Owner() = default;

  const ObjectSlot* slot = nullptr;
  uint32_t generation = 0;
  uint32_t lease = 0;
};

// Logs the exception being handled, with the name of the object whose code raised it.
void LogCurrentException(const Object* culprit);

// Runs game code on behalf of the engine: an exception is logged, and the frame goes on.
template <class Function>
void Guarded(const Object* culprit, Function&& function) {
  try {
    function();
  } catch (...) {
    LogCurrentException(culprit);
  }
}

}  // namespace tovake

template <class T>
struct std::hash<tovake::Ref<T>> {
  size_t operator()(const tovake::Ref<T>& ref) const noexcept { return ref.Id(); }
};
