#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/asset.h"

namespace tovake {

// The assets and templates that one Application has loaded. Both loads throw DataError.
class AssetLibrary {
 public:
  AssetLibrary();

  // None when there is no such file.
  Object* Load(std::string_view path);
  // An asset written in place of a path. Equal texts share one asset, so that their users can be batched.
  Asset& LoadInline(const Node& node, const std::type_info& defaultClass);
  // Empty for what was not loaded from a file.
  std::string PathOf(const Object& object) const;

 private:
  Object* LoadFile(const std::string& path);
  Asset& Create(const std::string& key, const RegisteredType& type);
  static const RegisteredType& ReadClass(const Node& typeNode);
  static void ReadFields(Asset& asset, const Node& node);
  // Drops the entry of a load that failed, and the asset that it made.
  void Forget(const std::string& key);

  // An entry is made before the fields are read, so that files can refer to each other in a loop.
  std::map<std::string, Ref<Object>, std::less<>> loaded;
  std::vector<std::unique_ptr<Asset>> assets;
  std::vector<const RegisteredType*> importers;
};

}  // namespace tovake
