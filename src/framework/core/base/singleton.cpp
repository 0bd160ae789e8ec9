/*
 * Does the part of Singleton that needs no template: it instantiates a prefab by its path, and
 * turns a type into the dotted class name used as path when kPrefab gives none.
 */
#include "framework/core/base/singleton.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/data/asset.h"
#include "platform/text/strings.h"

namespace tovake {

GameObject& InstantiateResource(std::string_view path) {
  const GameObject* prefab = Resources::Load<GameObject>(path);
  if (!prefab) throw std::runtime_error("There is no template at resources/" + std::string(path));
  return Instantiate(*prefab);
}

std::string FullClassName(const std::type_info& type) {
  // The demangled text is allocated with malloc, hence free as the deleter.
  const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), free);
  return ReplaceAll(ReplaceAll(name.get(), "tovake::", ""), "::", ".");
}

}  // namespace tovake
