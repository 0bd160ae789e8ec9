/*
 * Turns a path or an inline node into one shared object for each key. A file with neither an
 * importer nor a `type` becomes a tree of objects; any other becomes an asset that is created,
 * imported if it has a file of its own kind, and then given its YAML fields. `loaded` finds
 * objects by key while `assets` owns the assets, and a load that throws is taken out of both.
 */
#include "platform/data/asset_library.h"

#include "platform/data/asset_folder.h"
#include "platform/data/tree_builder.h"
#include "platform/scene/game_object.h"

namespace tovake {

AssetLibrary::AssetLibrary() : importers(RegisteredTypes()) {
  std::erase_if(importers, [](const RegisteredType* type) { return !type->fileExtension; });
}

Object* AssetLibrary::Load(std::string_view path) {
  // The object found may still be having its fields read. A missing file makes no entry, so it is
  // looked up anew each time.
  if (const auto found = loaded.find(path); found != loaded.end()) return found->second;
  const std::string key(path);
  try {
    return LoadFile(key);
  } catch (...) {
    Forget(key);
    throw;
  }
}

std::string AssetLibrary::PathOf(const Object& object) const {
  for (const auto& [path, known] : loaded) {
    if (known == &object) return path;
  }
  return {};
}

Object* AssetLibrary::LoadFile(const std::string& path) {
  AssetFolder& folder = *App().settings.assets;
  const Node* document = folder.FindDocument(path);
  const Node* typeNode = document ? document->Find("type") : nullptr;
  const std::string name = path.substr(path.rfind('/') + 1);

  const auto importer = std::find_if(importers.begin(), importers.end(), [&](const RegisteredType* type) {
    return folder.Has(path + type->fileExtension);
  });
  const bool isImported = importer != importers.end();
  if (!isImported && !typeNode) {
    return document ? &BuildTree(*document, name, [&](GameObject& root) { loaded[path] = root; }) : nullptr;
  }

  // A `type` in the YAML wins over the importer's class. Without one there is an importer, or the
  // function has returned above.
  Asset& asset = Create(path, typeNode ? ReadClass(*typeNode) : **importer);
  asset.name = name;
  asset.path = path;
  const std::string importedFile = isImported ? path + (*importer)->fileExtension : "";
  const Node wholeFile{.line = 1, .file = importedFile};
  if (isImported) {
    std::optional<std::string> contents = folder.Read(importedFile);
    if (!contents) wholeFile.Fail("the file cannot be read");
    try {
      asset.Import(std::move(*contents));
    } catch (const DataError& error) {
      wholeFile.Fail(error.what());
    }
  }
  // Fields come after Import, so that the YAML beside an imported file overrides what the import
  // set. Without that YAML, `wholeFile` stands in with no fields.
  ReadFields(asset, document ? *document : wholeFile);
  return &asset;
}

Asset& AssetLibrary::LoadInline(const Node& node, const std::type_info& defaultClass) {
  const Node* typeNode = node.Find("type");
  const RegisteredType* type = typeNode ? &ReadClass(*typeNode) : FindRegisteredType(defaultClass);
  if (!type) node.Fail(fmt::format("say under 'type' which kind of {} this is", ClassName(defaultClass)));

  // The class is part of the key, so equal text read as two classes makes two assets. A shared
  // asset keeps the name and place of its first use.
  const std::string key = fmt::format("{} {}", type->name, node.ToString());
  if (const auto found = loaded.find(key); found != loaded.end()) return static_cast<Asset&>(*found->second);

  Asset& asset = Create(key, *type);
  asset.name = node.key;
  asset.path = fmt::format("{}:{}", node.file, node.line);
  try {
    ReadFields(asset, node);
  } catch (...) {
    Forget(key);
    throw;
  }
  return asset;
}

void AssetLibrary::Forget(const std::string& key) {
  const auto entry = loaded.find(key);
  // A load can fail before Create, for example on an unknown type, and then there is nothing to
  // drop.
  if (entry == loaded.end()) return;
  // A half-read asset is of no use to anyone; a failed tree has already gone.
  const Object* failed = entry->second.Get();
  std::erase_if(assets, [&](const std::unique_ptr<Asset>& asset) { return asset.get() == failed; });
  loaded.erase(entry);
}

Asset& AssetLibrary::Create(const std::string& key, const RegisteredType& type) {
  Asset& asset = *assets.emplace_back(type.CreateAs<Asset>());
  loaded[key] = asset;
  return asset;
}

const RegisteredType& AssetLibrary::ReadClass(const Node& typeNode) {
  const RegisteredType* type = FindRegisteredType(typeNode.Scalar());
  if (!type || !type->info().IsOrExtends("Asset")) typeNode.Fail(fmt::format("unknown asset type '{}'", typeNode.text));
  return *type;
}

void AssetLibrary::ReadFields(Asset& asset, const Node& node) {
  Reader reader;
  // The cast gives the address of the whole object, of its most derived class, which can differ
  // from that of its Asset part.
  asset.FindType()->info().ReadFields(dynamic_cast<void*>(&asset), node, reader, "type");
  FinishLoading(asset, node);
}

}  // namespace tovake
