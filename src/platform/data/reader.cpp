/*
 * Resolves what data files write as text into objects and into bindings to their members.
 * ReadReference yields an object, while ReadCall and ReadMember first let ReadTarget split the
 * text into a component and a member name, then search the type descriptions from the class up
 * through its bases. Failures are reported at the node that was read. The FindObject and
 * FindComponent given here find nothing: the first fails at once, the second returns null.
 */
#include "platform/data/reader.h"

#include "platform/data/asset_library.h"
#include "platform/data/describe.h"
#include "platform/scene/game_object.h"

namespace tovake {
namespace {

bool IsTemplatePath(std::string_view path) { return path.starts_with("templates/") || path.starts_with("resources/"); }

// A reference to any kind of object means the file at its path, when there is one.
bool NamesFile(std::string_view path, const WantedClass& wanted) {
  // Load is tried only when exactly Object is wanted. If it gives null, the text is taken as the
  // path of an object instead.
  return IsTemplatePath(path) || (*wanted.type == typeid(Object) && App().Get<AssetLibrary>().Load(path));
}

// A method may ignore the arguments at the end: an event that gives (A, B) can call one that takes
// (), (A) or (A, B), but not (B). The sizes are compared first so that std::equal does not run
// past the arguments.
bool TakesLeadingArguments(const MethodInfo& method, std::span<const TypeId> arguments) {
  return method.parameters.size() <= arguments.size() &&
         std::equal(method.parameters.begin(), method.parameters.end(), arguments.begin());
}

// The first method of that name that fits, from the class itself up through its bases.
template <class Fits>
const MethodInfo* FindMethod(const TypeInfo* type, std::string_view name, const Fits& fits) {
  // A method of the right name that does not fit is passed over, so an overload or a base class
  // can still supply one.
  for (; type; type = type->base) {
    for (const MethodInfo& method : type->methods) {
      if (method.name == name && fits(method)) return &method;
    }
  }
  return nullptr;
}

bool HasMethod(const TypeInfo* type, std::string_view name) {
  return FindMethod(type, name, [](const MethodInfo&) { return true; }) != nullptr;
}

}  // namespace

// The object itself is preferred, then the first of its components that is accepted.
Object* PickWanted(Object& object, const WantedClass& wanted) {
  if (wanted.accepts(&object)) return &object;
  if (const auto* owner = dynamic_cast<GameObject*>(&object)) {
    for (const auto& component : owner->Components()) {
      if (wanted.accepts(component.get())) return component.get();
    }
  }
  return nullptr;
}

void FinishLoading(Object& object, const Node& node) {
  try {
    object.OnLoaded();
  } catch (const DataError& error) {
    // An error that already names its place passes unchanged; any other gets the place of this
    // node.
    if (error.isLocated) throw;
    node.Fail(error.what());
  }
}

Object* Reader::ReadReference(const Node& node, const WantedClass& wanted) {
  if (node.IsNull()) return nullptr;

  Object* found = nullptr;
  if (wanted.isAsset && !node.IsScalar()) {
    found = &App().Get<AssetLibrary>().LoadInline(node, *wanted.type);
  } else if (wanted.isAsset || NamesFile(node.Scalar(), wanted)) {
    found = App().Get<AssetLibrary>().Load(node.text);
    if (!found) node.Fail(fmt::format("there is no asset '{}'", node.text));
  } else {
    // The whole text is tried as an object's path first, and only then as a path that ends in a
    // component.
    found = FindObject(node, node.text);
    if (!found) found = FindNamedComponent(node, node.text);
    if (!found) node.Fail(fmt::format("there is no object or component at '{}'", node.text));
  }

  // Lets data name just the object when one of its components is wanted.
  Object* picked = PickWanted(*found, wanted);
  if (!picked) node.Fail(fmt::format("'{}' neither is nor has a {}", found->DebugName(), ClassName(*wanted.type)));
  return picked;
}

Binding Reader::ReadCall(const Node& node, std::span<const TypeId> arguments) {
  const Node* call = node.IsMap() ? node.Find("call") : &node;
  const Node* constant = node.Find("with");
  // The exact count rejects any key other than `call` and `with`. A scalar has no `with`, so it is
  // the call itself.
  if (!call || (node.IsMap() && node.items.size() != (constant ? 2u : 1u))) {
    node.Fail("a call is Class.Method, or {call: Class.Method, with: value}");
  }

  const TypeInfo* type = nullptr;
  std::string_view name;
  Binding binding = ReadTarget(*call, type, name);
  binding.method = FindMethod(type, name, [&](const MethodInfo& method) {
    // With a constant the event's arguments play no part: the method only has to take one value
    // that data can give.
    return constant ? method.constantOps != nullptr : TakesLeadingArguments(method, arguments);
  });
  if (!binding.method) {
    // Tells a wrong name from a method that exists but does not fit.
    if (!HasMethod(type, name)) call->Fail(fmt::format("{} describes no method '{}'", type->name, name));
    call->Fail(constant ? fmt::format("'{}' does not take one value that data can give", call->text)
                        : fmt::format("'{}' does not take this event's arguments; give it one 'with'", call->text));
  }

  binding.memberName = binding.method->name;
  binding.call = binding.method->call;
  if (constant) {
    // The value is made and read once, here, and the binding keeps it for its calls.
    binding.constant = binding.method->constantOps->make();
    binding.method->constantOps->read(binding.constant.get(), *constant, *this);
  }
  return binding;
}

Binding Reader::ReadMember(const Node& node, TypeId result) {
  if (node.IsNull()) return {};
  const TypeInfo* type = nullptr;
  std::string_view name;
  Binding binding = ReadTarget(node, type, name);

  // Methods come before fields of the same name, and the type has to match exactly, as nothing is
  // converted.
  binding.method = FindMethod(type, name, [&](const MethodInfo& method) { return method.result == result; });
  if (binding.method) {
    binding.memberName = binding.method->name;
    binding.call = binding.method->call;
    return binding;
  }

  bool exists = HasMethod(type, name);
  // The cast to void* gives the start of the complete object, from which the description's
  // accessors work. An Object* may point elsewhere inside it.
  type->ForEachField(dynamic_cast<void*>(binding.target.Get()), [&](const FieldInfo& field, void* value) {
    if (field.name != name) return;
    exists = true;
    if (field.ops->type != result) return;
    binding.memberName = field.name;
    // Measured from the Object*, not from the start passed above, so it must be added to the same
    // pointer.
    binding.fieldOffset = static_cast<char*>(value) - reinterpret_cast<char*>(binding.target.Get());
  });
  if (!exists) node.Fail(fmt::format("{} describes no member '{}'", type->name, name));
  if (!binding.memberName) node.Fail(fmt::format("'{}' does not give the type of value needed here", node.text));
  return binding;
}

Binding Reader::ReadTarget(const Node& node, const TypeInfo*& type, std::string_view& member) {
  const std::string_view text = node.Scalar();
  // Split at the last dot: "Hall/Door/Hinge.Open" gives the component "Hall/Door/Hinge" and the
  // member "Open", which is a view into the node's text.
  const size_t dot = text.rfind('.');
  if (dot == std::string_view::npos) node.Fail(fmt::format("'{}' is not of the form Path/Class.Member", text));

  Object* target = FindNamedComponent(node, text.substr(0, dot));
  if (!target) node.Fail(fmt::format("there is no component at '{}'", text.substr(0, dot)));
  type = target->FindType() ? &target->FindType()->info() : &TypeOf<GameObject>();
  member = text.substr(dot + 1);
  return {.target = target};
}

Object* Reader::FindNamedComponent(const Node& node, std::string_view pathAndKey) {
  // Without a slash, npos + 1 wraps round to 0, so the path is empty and the whole text is the
  // key.
  const size_t keyStart = pathAndKey.rfind('/') + 1;
  GameObject* object = FindObject(node, pathAndKey.substr(0, keyStart));
  const std::string_view key = pathAndKey.substr(keyStart);
  // The key "GameObject" stands for the object itself, not for one of its components.
  if (!object || key == "GameObject") return object;
  return FindComponent(*object, key);
}

GameObject* Reader::FindObject(const Node& node, std::string_view) {
  node.Fail(fmt::format("an asset can refer only to assets and templates, and '{}' is neither", node.text));
}

// The callers turn this null into an error at their node.
Object* Reader::FindComponent(GameObject&, std::string_view) { return nullptr; }

}  // namespace tovake
