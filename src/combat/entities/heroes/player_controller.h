#pragma once

#include <optional>
#include <string>

#include "platform/data/wiring.h"
#include "platform/net/network_behaviour.h"

namespace tovake {

class CharacterDefinition;
class GameCharacter;
class PlayerDataNetworked;
class PlayerInputHandler;
class PlayerRoundDataNetworked;
namespace Entity::Ai {
class AiController;
}

// One seat of a match, human or bot: its hero, and its share of the score.
class PlayerController : public NetworkBehaviour {
 public:
  static void Describe(Type<PlayerController>& type);

  // The host calls one of these in the before-spawned step.
  void Initialize();
  void InitializeAsBotPlayer();
  void InitializeAsTester(int testerTeamId, bool aiControl);

  bool CanControl() const { return canControl; }
  bool IsAlive() const;

  void AddScore(int score);
  void GemCollected();
  void DropGems();
  void Server_EnterZone() { inZone = true; }
  void Server_ExitZone() { inZone = false; }

  void OnRoundStarted(float startTime);
  void OnRoundEnded() { canControl = false; }

  Ref<GameCharacter> gameCharacter;
  Ref<PlayerInputHandler> inputHandler;
  Ref<CharacterDefinition> characterDefinition;
  Ref<PlayerRoundDataNetworked> roundData;
  Ref<Entity::Ai::AiController> aiController;
  EventList<int> GemCountUpdatedEvent;

  Networked<bool> isBot;
  Networked<int> GemCount;

  // From the seat's record.
  int playerIndex = 0;
  int characterIndex = 0;
  int teamId = 0;
  std::optional<std::string> PlayerName;

 private:
  void Spawned() override;
  void Despawned() override;
  void OnUpdate() override;
  void OnChanged_GemCount() { GemCountUpdatedEvent.Raise(GemCount); }

  Routine BotPlayerInitRoutine();
  void Rpc_BotInit(int botPlayerIndex);
  void InitWithData(const PlayerDataNetworked* record);
  bool IsAllyOfLocalPlayer() const;

  bool canControl = false;  // from the start of the round to its end
  bool isTester = false;
  bool inZone = false;
  int scoreContributed = 0;
};

}  // namespace tovake
