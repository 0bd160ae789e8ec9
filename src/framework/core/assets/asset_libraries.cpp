/*
 * Looks assets and definitions up by key, and loads single assets on demand. The dictionary and
 * the two id searches answer at once from their own data, while AssetLoader queues its callers
 * until a deferred load ends. Its state is shared with that load, so the load can finish without
 * the loader.
 */
#include "framework/core/assets/asset_libraries.h"

#include "platform/data/describe.h"
#include "platform/scene/log.h"

namespace tovake {

void AssetDictionary::Describe(Type<AssetDictionary>& type) { type.Extends<Asset>().FIELD(assets); }
REGISTER_TYPE(AssetDictionary);

Object* AssetDictionary::operator[](std::string_view key) const {
  // A missing key gives null without a log entry, unlike the id searches below.
  const Ref<Object>* found = assets.Find(key);
  return found ? found->Get() : nullptr;
}

void AssetList::Describe(Type<AssetList>& type) { type.Extends<Asset>().FIELD(assets); }
REGISTER_TYPE(AssetList);

void AssetLoader::Describe(Type<AssetLoader>& type) { type.FIELD(assetRef); }

void AssetLoader::Request(Owner owner, std::function<void(Object*)> done) {
  // An asset that is already there is handed over inside this call, so callers must be ready for
  // their callback to run before Request returns.
  if (load->asset) return done(load->asset);
  load->completed.Subscribe(owner, std::move(done));
  // Only the request that moves the state to Loading starts a load; later ones just wait. A load
  // that found nothing leaves the asset null and the state Loaded, so the next request tries
  // again.
  if (std::exchange(load->state, LoadState::Loading) == LoadState::Loading) return;
  // The lambda holds its own copies of the shared state and the path, so it does not touch the
  // loader. Its owner is the whole run, so it is not tied to whoever asked first.
  Resources::LoadLater(Owner::WholeRun(), [load = load, path = assetRef] {
    load->asset = tovake::LoadAsset<Object>(path);
    load->state = LoadState::Loaded;
    // The event is swapped for an empty one before raising. A callback that makes a new request
    // then subscribes to the fresh event, and the old callbacks are not called again by a later
    // load.
    std::exchange(load->completed, {}).Raise(load->asset);
  });
}

void AsyncAssetLibrary::AssetReferenceInfo::Describe(Type<AssetReferenceInfo>& type) {
  type.FIELD(id).FIELD(reference);
}

void AsyncAssetLibrary::Describe(Type<AsyncAssetLibrary>& type) { type.Extends<Asset>().FIELD(referenceInfos); }
REGISTER_TYPE(AsyncAssetLibrary);

// With duplicate ids the first entry wins. The pointer refers into referenceInfos, so it must not
// be kept across a change to that vector.
AssetLoader* AsyncAssetLibrary::FindLoader(std::string_view id) {
  for (AssetReferenceInfo& info : referenceInfos) {
    if (info.id == id) return &info.reference;
  }
  LogError("Id is not exists. {}", id);
  return nullptr;
}

void TempDefinition::Describe(Type<TempDefinition>& type) { type.FIELD(id); }

void TempLibrary::Describe(Type<TempLibrary>& type) { type.Extends<Asset>().FIELD(definitions); }
REGISTER_TYPE(TempLibrary);

// The result points into definitions and is valid only while that vector is unchanged.
const TempDefinition* TempLibrary::GetTemp(std::string_view id) const {
  for (const TempDefinition& definition : definitions) {
    if (definition.id == id) return &definition;
  }
  LogError("Id not found. Id: {}", id);
  return nullptr;
}

}  // namespace tovake
