/*
 * Passes loads to the running Application's AssetLibrary, and lists or defers what code loads by
 * name under resources/.
 */
#include "platform/data/asset.h"

#include "platform/data/asset_folder.h"
#include "platform/data/asset_library.h"
#include "platform/data/describe.h"
#include "platform/scene/timers.h"

namespace tovake {

void Asset::Describe(Type<Asset>& type) { type.Extends<Object>(); }

REGISTER_TYPE(TextAsset);

Object* LoadObject(std::string_view path, const WantedClass& wanted) {
  Object* loaded = nullptr;
  // `loaded` keeps its null when the load throws, so callers see bad data and a missing file
  // alike.
  Guarded(nullptr, [&] { loaded = App().Get<AssetLibrary>().Load(path); });
  return loaded ? PickWanted(*loaded, wanted) : nullptr;
}

std::vector<std::string> Resources::ListPaths(std::string_view pathOrFolder) {
  constexpr std::string_view kFolder = "resources/";
  std::vector<std::string> paths;
  for (const std::string& file : App().settings.assets->List(fmt::format("{}{}", kFolder, pathOrFolder))) {
    std::string path = file.substr(kFolder.size(), file.rfind('.') - kFolder.size());
    // The prefix `ui` also matches `ui2/a`, so the character after it has to be a slash.
    const bool isInside = pathOrFolder.empty() || path == pathOrFolder || path[pathOrFolder.size()] == '/';
    // The list is sorted, so hero.svg and hero.yaml follow each other and give `hero` once.
    if (isInside && (paths.empty() || paths.back() != path)) paths.push_back(std::move(path));
  }
  return paths;
}

void Resources::LoadLater(Owner owner, std::function<void()> load) {
  StartTimer(owner, 0, std::move(load), TimeMode::Unscaled);
}

}  // namespace tovake
