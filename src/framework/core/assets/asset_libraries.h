// Data assets that look other assets up. A key or index that is not there gives none.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/data/asset.h"
#include "platform/data/dictionary.h"
#include "platform/scene/event.h"

namespace tovake {

class AssetDictionary : public Asset {
 public:
  static void Describe(Type<AssetDictionary>& type);

  Object* operator[](std::string_view key) const;
  template <class T>
  T* TryGetValue(std::string_view key) const {
    return dynamic_cast<T*>((*this)[key]);
  }

  Dictionary<std::string, Ref<Object>> assets;
};

class AssetList : public Asset {
 public:
  static void Describe(Type<AssetList>& type);

  Object* operator[](int index) const {
    return index >= 0 && index < std::ssize(assets) ? assets[index].Get() : nullptr;
  }

  std::vector<Ref<Object>> assets;
};

// Loads one asset on first demand. Everyone who asks during the load is answered once, when it ends.
class AssetLoader {
 public:
  enum class LoadState { Unloaded, Loading, Loaded };

  static void Describe(Type<AssetLoader>& type);
  void ReadShortForm(const Node& node, Reader&) { assetRef = node.Scalar(); }

  Object* GetAsset() const { return load->asset; }
  LoadState GetLoadState() const { return load->state; }

  template <class T>
  void LoadAsset(Owner owner, std::function<void(T*)> OnComplete) {
    Request(owner, [OnComplete = std::move(OnComplete)](Object* asset) {
      if (OnComplete) OnComplete(asset ? dynamic_cast<T*>(PickWanted(*asset, WantedClass::Of<T>())) : nullptr);
    });
  }

  std::string assetRef;  // a path under assets/

 private:
  // Shared with the load in flight, which may outlive the loader.
  struct Load {
    LoadState state = LoadState::Unloaded;
    Ref<Object> asset;
    Event<Object*> completed;
  };

  void Request(Owner owner, std::function<void(Object*)> done);

  std::shared_ptr<Load> load = std::make_shared<Load>();
};

class AsyncAssetLibrary : public Asset {
 public:
  struct AssetReferenceInfo {
    static void Describe(Type<AssetReferenceInfo>& type);

    std::string id;
    AssetLoader reference;
  };

  static void Describe(Type<AsyncAssetLibrary>& type);

  // Answers inside the call once the asset is loaded, and never for an unknown id.
  template <class T>
  void GetAsset(Owner owner, std::string_view id, std::function<void(T*)> onResult) {
    if (AssetLoader* loader = FindLoader(id)) loader->LoadAsset(owner, std::move(onResult));
  }

  std::vector<AssetReferenceInfo> referenceInfos;

 private:
  AssetLoader* FindLoader(std::string_view id);
};

struct TempDefinition {
  static void Describe(Type<TempDefinition>& type);

  std::string id;
};

class TempLibrary : public Asset {
 public:
  static constexpr const char* ResourcePath = "TempLibrary";

  static void Describe(Type<TempLibrary>& type);
  static TempLibrary* instance() { return Resources::Load<TempLibrary>(ResourcePath); }

  // The first with that id.
  const TempDefinition* GetTemp(std::string_view id) const;

  std::vector<TempDefinition> definitions;
};

}  // namespace tovake
