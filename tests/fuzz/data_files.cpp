// Feeds any text to the loader as a template or asset, and runs a few frames of whatever loads. Wrong data may only
// ever give an error line.
#include "platform/data/asset.h"
#include "platform/data/asset_folder.h"
#include "platform/scene/game_object.h"

namespace tovake {
namespace {

void Load(std::string text) {
  static const std::shared_ptr<AssetFolder> assets = AssetFolder::Installed();
  assets->Add("templates/fuzzed.yaml", std::move(text));

  Application app({.assets = assets});
  const Application::Scope scope(app);
  app.log.sink = nullptr;
  if (const auto* loaded = LoadAsset<GameObject>("templates/fuzzed")) Instantiate(*loaded);
  for (int frame = 0; frame < 3; ++frame) app.RunFrame(0.05);
}

}  // namespace
}  // namespace tovake

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tovake::Load(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
