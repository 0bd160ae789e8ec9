// What Describe functions produce. The loader, the copier, the network layer and the wiring inspector read it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/data/wiring.h"

namespace tovake {

class Reader;
struct Node;
struct TypeInfo;

// Identifies a type, complete or not, ignoring const and references.
using TypeId = const void*;
template <class T>
inline char kTypeTag;
template <class T>
inline constexpr TypeId kTypeId = &kTypeTag<std::remove_cvref_t<T>>;

// The class's name without its namespaces.
std::string ClassName(const std::type_info& type);

// Is shown each link that a value holds, and may redirect it.
class LinkVisitor {
 public:
  virtual ~LinkVisitor() = default;
  virtual void EnterField(const char* /*name*/) {}
  virtual void LeaveField() {}
  virtual void Visit(UntypedRef& ref) = 0;
  // By default visits its target, and any link in its constant.
  virtual void Visit(Binding& binding);
};

// What can be done with a value whose type only its Codec knows.
struct ValueOps {
  TypeId type;
  void (*read)(void* value, const Node& node, Reader& reader);
  void (*copy)(void* to, const void* from);
  std::shared_ptr<void> (*make)();
  void (*visit)(void* value, LinkVisitor& visitor);  // none for a type that holds no links
  const char* (*findUnset)(void* value);             // none for a type that needs no setting; see Codec
  bool isEventList = false;                          // of whatever arguments
};

struct FieldInfo {
  const char* name;
  void* (*address)(void* self);
  const ValueOps* ops;
  bool optional;
};

struct MethodInfo {
  const char* name;
  void (*call)(Object& self, PackedArguments arguments, void* result);
  std::vector<TypeId> parameters;
  const ValueOps* constantOps;  // of the only parameter, when data can give it
  TypeId result;                // none unless a MemberRef can read it
  bool onlyShows = false;       // it only changes what is seen or heard; see OnlyShows in component.h
};

// Something more that another layer records about a type, such as a replicated property.
struct TypeTrait {
  virtual ~TypeTrait() = default;
};

struct TypeInfo {
  // This class's and its bases', the bases' first.
  template <class Trait>
  std::vector<const Trait*> Traits() const {
    std::vector<const Trait*> found = base ? base->Traits<Trait>() : std::vector<const Trait*>();
    for (const auto& trait : traits) {
      if (const auto* match = dynamic_cast<const Trait*>(trait.get())) found.push_back(match);
    }
    return found;
  }

  // `self` points to a value of exactly this type, here and below. Bases' fields come first.
  template <class Function>
  void ForEachField(void* self, const Function& function) const {
    if (base) base->ForEachField(toBase(self), function);
    for (const FieldInfo& field : fields) function(field, field.address(self));
  }

  // Reads a map's entries into the fields of their names. The entry named `ignoredKey` is passed over.
  void ReadFields(void* self, const Node& node, Reader& reader, std::string_view ignoredKey = {}) const;
  // The name of a field that has to be set and is not.
  const char* FindUnset(void* self) const;
  void VisitLinks(void* self, LinkVisitor& visitor) const;
  bool IsOrExtends(std::string_view className) const;

  std::string name;
  const TypeInfo* base = nullptr;
  void* (*toBase)(void* self) = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::vector<std::shared_ptr<const TypeTrait>> traits;
};

// A class that data files can name. The register is filled before main and does not change afterwards.
struct RegisteredType {
  template <class T>
  std::unique_ptr<T> CreateAs() const {
    return std::unique_ptr<T>(static_cast<T*>(create()));
  }

  const char* name;
  const std::type_info* classType;
  const TypeInfo& (*info)();
  Object* (*create)();
  const char* fileExtension;  // of the files that this asset class imports, or none
};

bool RegisterType(const RegisteredType& type);
const RegisteredType* FindRegisteredType(std::string_view name);
const RegisteredType* FindRegisteredType(const std::type_info& classType);
// By name.
std::vector<const RegisteredType*> RegisteredTypes();

// For objects of a registered class; `to` must be of the same class as `from`.
void CopyFields(const Object& from, Object& to);
void VisitLinks(Object& object, LinkVisitor& visitor);

}  // namespace tovake
