/*
 * Loads the data files one by one, then builds the players' scenes to compare their fixed texts
 * with the localization table. The first test covers the files' structure, the second the words
 * that labels and input hints use as keys.
 */
#include "framework/core/settings/localization.h"
#include "framework/ui/widgets/text_components.h"
#include "menus/startup/game_scenes.h"
#include "platform/data/asset_folder.h"
#include "platform/data/tree_builder.h"
#include "support/engine/test_app.h"

namespace tovake {
namespace {

using EveryFile = EngineTest;

// Loading is strict, so this finds each wrong name, path and signature in the data. It reports through the log.
TEST_F(EveryFile, Loads) {
  AssetFolder& folder = *app.settings.assets;
  // An empty listing would let the loop below pass without loading anything.
  ASSERT_FALSE(folder.List().empty());

  for (const std::string& file : folder.List()) {
    // Files at the top level, whose names have no slash, and those under service/ are left out.
    const bool belongsToTheEngine = file.find('/') == std::string::npos;
    if (belongsToTheEngine || file.starts_with("service/")) continue;

    const std::string path = file.substr(0, file.rfind('.'));
    Guarded(nullptr, [&] {
      const Node* source = folder.FindSource(path);
      // This return leaves only the lambda, so an abstract file is skipped and the loop goes on.
      if (source && source->Find("abstract")) return;
      // A scene is built as a tree from its document, while other files are loaded as assets.
      if (file.starts_with("scenes/")) {
        BuildTree(*folder.FindDocument(path), path);
      } else {
        LoadAsset<Object>(path);
      }
    });
  }
}

// A fixed text that the table lacks stays in English whatever the language.
TEST_F(EveryFile, TheTableHoldsEveryFixedTextOfThePlayersScenes) {
  const LocalizationManager& table = LocalizationManager::instance();
  for (const std::string& scene : GameScenes()) {
    GameObject& root = BuildTree(*app.settings.assets->FindDocument("scenes/" + scene), scene);
    for (const UITextLocalizer* label : root.GetComponentsInChildren<UITextLocalizer>(true)) {
      EXPECT_TRUE(label->key.empty() || table.HasKey(label->key, "English"))
          << scene << ": " << label->GetTransform().GetName() << " says \"" << label->key << '"';
    }
    for (const InputWordingText* hint : root.GetComponentsInChildren<InputWordingText>(true)) {
      // Both wordings are checked, whichever of them the current input would show.
      for (const std::string* words : {&hint->touchText, &hint->mouseText}) {
        EXPECT_TRUE(words->empty() || table.HasKey(*words, "English"))
            << scene << ": " << hint->GetTransform().GetName() << " says \"" << *words << '"';
      }
    }
    // Each scene is removed before the next one is built.
    Destroy(root);
  }
}

}  // namespace
}  // namespace tovake
