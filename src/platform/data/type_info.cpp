/*
 * Holds the register of classes that data can name, and works on their objects without knowing the
 * field types. Reading, checking, copying and visiting links all walk the fields with ForEachField
 * and leave the value itself to the field's ValueOps. The register finds the same entry by name or
 * by C++ type.
 */
#include "platform/data/type_info.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <typeindex>
#include <unordered_map>

#include "platform/data/node.h"
#include "platform/scene/log.h"
#include "platform/text/strings.h"

namespace tovake {
namespace {

struct Register {
  std::map<std::string_view, RegisteredType> byName;
  // Points into byName. A std::map does not move its elements as it grows, so the pointers stay
  // valid.
  std::unordered_map<std::type_index, const RegisteredType*> byClass;
};

// The static is made on the first call, so registration before main works in whatever order the
// source files are initialized.
Register& TheRegister() {
  static Register types;
  return types;
}

std::string ListFields(const TypeInfo& type, void* self) {
  std::vector<std::string> names;
  type.ForEachField(self, [&](const FieldInfo& field, void*) { names.emplace_back(field.name); });
  return Join(names, ", ");
}

}  // namespace

std::string ClassName(const std::type_info& type) {
  const std::unique_ptr<char, void (*)(void*)> full(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                    std::free);
  const std::string_view name = full ? full.get() : type.name();
  // Searching back from the first '<' leaves template arguments alone: "a::Box<b::Item>" becomes
  // "Box<b::Item>".
  const size_t scope = name.rfind("::", name.find('<'));
  return std::string(scope == std::string_view::npos ? name : name.substr(scope + 2));
}

void LinkVisitor::Visit(Binding& binding) {
  Visit(binding.target);
  if (!binding.constant || !binding.method->constantOps->visit) return;

  // Copies of a binding share their constant, so it is copied before it can be changed.
  const ValueOps& ops = *binding.method->constantOps;
  std::shared_ptr<void> own = ops.make();
  ops.copy(own.get(), binding.constant.get());
  ops.visit(own.get(), *this);
  binding.constant = std::move(own);
}

void TypeInfo::ReadFields(void* self, const Node& node, Reader& reader, std::string_view ignoredKey) const {
  for (const Node& entry : node.Map()) {
    // The ignored key counts as known from the start, so it is neither read nor reported.
    bool isKnown = entry.key == ignoredKey;
    ForEachField(self, [&](const FieldInfo& field, void* value) {
      // Once a field has taken the entry, later ones of the same name are passed over; a base's
      // field therefore wins over a derived one.
      if (isKnown || entry.key != field.name) return;
      field.ops->read(value, entry, reader);
      isKnown = true;
    });
    if (!isKnown) entry.Fail(fmt::format("{} has no field '{}'; it has {}", name, entry.key, ListFields(*this, self)));
  }
  // Checked after all entries, because a required field may be missing from the map altogether.
  if (const char* unset = FindUnset(self)) node.Fail(fmt::format("{} needs '{}' to be set", name, unset));
}

const char* TypeInfo::FindUnset(void* self) const {
  const char* unset = nullptr;
  ForEachField(self, [&](const FieldInfo& field, void* value) {
    if (unset || field.optional || !field.ops->findUnset) return;
    unset = field.ops->findUnset(value);
    // An empty text means that the value has no name of its own to give, so the field's name
    // stands in. Any other text is passed on as it is.
    if (unset && !*unset) unset = field.name;
  });
  return unset;
}

void TypeInfo::VisitLinks(void* self, LinkVisitor& visitor) const {
  ForEachField(self, [&](const FieldInfo& field, void* value) {
    if (!field.ops->visit) return;
    visitor.EnterField(field.name);
    field.ops->visit(value, visitor);
    visitor.LeaveField();
  });
}

bool TypeInfo::IsOrExtends(std::string_view className) const {
  return name == className || (base && base->IsOrExtends(className));
}

bool RegisterType(const RegisteredType& type) {
  // The key is a view of the characters of type.name, which must live as long as the register.
  const auto [entry, isNew] = TheRegister().byName.emplace(type.name, type);
  if (!isNew) {
    LogError("Two classes are registered as {}: register one under its qualified name", type.name);
    std::abort();
  }
  TheRegister().byClass[*type.classType] = &entry->second;
  return true;
}

const RegisteredType* FindRegisteredType(std::string_view name) {
  const auto found = TheRegister().byName.find(name);
  return found == TheRegister().byName.end() ? nullptr : &found->second;
}

const RegisteredType* FindRegisteredType(const std::type_info& classType) {
  const auto found = TheRegister().byClass.find(classType);
  return found == TheRegister().byClass.end() ? nullptr : found->second;
}

std::vector<const RegisteredType*> RegisteredTypes() {
  std::vector<const RegisteredType*> types;
  for (const auto& [name, type] : TheRegister().byName) types.push_back(&type);
  return types;
}

void CopyFields(const Object& from, Object& to) {
  const auto* source = static_cast<const char*>(dynamic_cast<const void*>(&from));
  auto* target = static_cast<char*>(dynamic_cast<void*>(&to));
  // The class must be registered, as the result of FindType is used unchecked.
  from.FindType()->info().ForEachField(target, [&](const FieldInfo& field, void* value) {
    // The walk yields addresses in the target, and the same offset is applied to the source: a
    // field 24 bytes into one is copied from 24 bytes into the other.
    field.ops->copy(value, source + (static_cast<char*>(value) - target));
  });
}

void VisitLinks(Object& object, LinkVisitor& visitor) {
  if (const RegisteredType* type = object.FindType()) type->info().VisitLinks(dynamic_cast<void*>(&object), visitor);
}

}  // namespace tovake
