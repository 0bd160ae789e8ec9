/*
 * Queues kills and shows them one by one on spawned lines. A new kill and each frame's update both
 * try DisplayBroadcastFromQueue, which waits for the cooldown, takes the oldest entry, recycles
 * the line still on show and fills a fresh one. The line colours itself from the local player's
 * side and reveals its content a frame later.
 */
#include "match/screens/kill_feed.h"

#include "combat/entities/game_core.h"
#include "combat/entities/heroes/character_definition.h"
#include "combat/entities/heroes/player_controller.h"
#include "framework/core/pooling/object_pool.h"
#include "framework/core/pooling/prefab_spawner.h"
#include "match/screens/screen_support.h"
#include "match/tutorial.h"
#include "platform/data/describe.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/text.h"

namespace tovake {
namespace {

void ShowPlayer(const BroadcastPlayerData& player, Image& icon, Text& name) {
  ShowHeroPicture(icon, FindHero(player.characterIndex), &CharacterDefinition::GetRoundIcon);
  name.text = player.playerName.View();
}

}  // namespace

void GameBroadcastEntryUI::Describe(Type<GameBroadcastEntryUI>& type) {
  type.Extends<Component>().FIELD(listLayout).FIELD(main).FIELD(teammateColor).FIELD(enemyColor);
  type.FIELD(killerCharacterIcon).FIELD(killerIconFrame).FIELD(killerNameText);
  type.FIELD(victimCharacterIcon).FIELD(victimIconFrame).FIELD(victimNameText);
}
REGISTER_TYPE(GameBroadcastEntryUI);

void GameBroadcastEntryUI::Display(const GameBroadcastData& data) {
  const PlayerController* localPlayer = GameCore::Current().gameplayManager->localPlayer;
  // The colours need a local player to compare with. On this return Reveal never starts, so the
  // line's main object is not switched on.
  if (*TutorialManager::InTutorial || !localPlayer) return;
  ShowPlayer(data.killerData, *killerCharacterIcon, *killerNameText);
  ShowPlayer(data.victimData, *victimCharacterIcon, *victimNameText);
  const bool byTeammate = data.killerData.teamId == localPlayer->teamId;
  killerIconFrame->color = byTeammate ? teammateColor : enemyColor;
  // The victim is taken to be on the other side from the killer; its own team id is not looked at.
  victimIconFrame->color = byTeammate ? enemyColor : teammateColor;
  StartRoutine(Reveal());
}

Routine GameBroadcastEntryUI::Reveal() {
  co_await NextFrame();
  main->SetActive(true);
  co_await NextFrame();
  // Runs a frame after main was switched on, so the layout is worked out with its content active.
  listLayout->Recalculate();
}

void GameBroadcastUIController::Describe(Type<GameBroadcastUIController>& type) {
  type.Extends<UIController>().FIELD(entrySpawner).FIELD(dequeueInterval);
}
REGISTER_TYPE(GameBroadcastUIController);

void GameBroadcastUIController::AddBroadcast(const GameBroadcastData& data) {
  broadcastQueue.push_back(data);
  DisplayBroadcastFromQueue();
}

void GameBroadcastUIController::OnUpdate() {
  dequeueCooldown = std::max(0.0f, dequeueCooldown - App().clock.deltaTime);
  DisplayBroadcastFromQueue();
}

void GameBroadcastUIController::DisplayBroadcastFromQueue() {
  // With an interval of 1.5, kills at 0, 0.2 and 0.4 seconds appear at about 0, 1.5 and 3 seconds.
  if (dequeueCooldown > 0 || broadcastQueue.empty()) return;
  dequeueCooldown = dequeueInterval;
  // A copy, since pop_front destroys the element before the line is filled.
  const GameBroadcastData data = broadcastQueue.front();
  broadcastQueue.pop_front();
  // The line may have been recycled by itself already, and must not go back to the pool twice.
  if (shownLine && ObjectPool::IsSpawned(*shownLine)) ObjectPool::Recycle(*shownLine);
  GameObject* line = entrySpawner->Spawn();
  shownLine = line;
  if (line) Ref(line->GetComponent<GameBroadcastEntryUI>())->Display(data);
}

}  // namespace tovake
