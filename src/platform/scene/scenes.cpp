/*
 * Swaps scenes through a single pending request. LoadAsync records the request, and AdvanceLoad
 * moves it on by one step a call: first it checks that the scene can be read, then, once
 * activation is allowed, it hands the name to LoadNow. LoadNow builds the new tree completely
 * before it touches the old scene.
 */
#include "platform/scene/scenes.h"

#include "platform/data/asset_folder.h"
#include "platform/data/tree_builder.h"
#include "platform/scene/world.h"

namespace tovake {
namespace {

constexpr float kProgressWhenRead = 0.9f;

const Node* ReadScene(std::string_view name) {
  const Node* document = App().settings.assets->FindDocument(fmt::format("scenes/{}", name));
  if (!document) LogError("There is no scene named '{}'", name);
  return document;
}

}  // namespace

// Starting at 0.9 skips the separate reading step, so the next AdvanceLoad already swaps the
// scene.
void Scenes::Load(std::string_view name) { LoadAsync(name)->progress = kProgressWhenRead; }

std::shared_ptr<SceneLoad> Scenes::LoadAsync(std::string_view name) {
  if (pending) pending->isDone = true;
  return pending = std::make_shared<SceneLoad>(SceneLoad{std::string(name)});
}

bool Scenes::LoadNow(std::string_view name) {
  GameObject* holder = nullptr;
  Guarded(nullptr, [&] {
    if (const Node* document = ReadScene(name)) holder = &BuildTree(*document, std::string(name));
  });
  if (!holder) return false;

  // Set before the swap, so that hooks run by ReplaceScene already see the new name.
  activeName = name;
  App().GetWorld().ReplaceScene(*holder);
  SceneLoadedEvent.Raise(ActiveIndex());
  return true;
}

void Scenes::AdvanceLoad() {
  if (!pending) return;
  if (pending->progress < kProgressWhenRead) {
    pending->progress = kProgressWhenRead;
    bool isRead = false;
    Guarded(nullptr, [&] { isRead = ReadScene(pending->name) != nullptr; });
    if (!isRead) std::exchange(pending, nullptr)->isDone = true;
  } else if (pending->allowActivation) {
    // Emptied before LoadNow, so that a hook of the new scene can request another load without
    // losing it; the local pointer keeps the name alive meanwhile.
    const std::shared_ptr<SceneLoad> load = std::exchange(pending, nullptr);
    load->progress = 1;
    load->isDone = true;
    LoadNow(load->name);
  }
}

std::string Scenes::NameOf(int buildIndex) {
  const std::vector<std::string>& names = App().settings.scenes;
  return buildIndex >= 0 && buildIndex < std::ssize(names) ? names[static_cast<size_t>(buildIndex)] : "";
}

int Scenes::IndexOf(std::string_view name) {
  const std::vector<std::string>& names = App().settings.scenes;
  const auto found = std::find(names.begin(), names.end(), name);
  return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

}  // namespace tovake
