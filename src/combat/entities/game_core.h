#pragma once

#include <array>
#include <optional>
#include <vector>

#include "framework/core/base/singleton.h"
#include "platform/scene/game_object.h"

namespace tovake {

class CameraManager;
class CanvasGroup;
class CapturableZone;
class GameCharacter;
class GameCombatVisualManager;
class GameEntity;
class GameUIManager;
class GemGeneratorController;
class HostGameRoundController;
class HostGameRoundScoreController;
class HostInGameController;
class NetworkGem;
class PlayerController;
class RoundStateEventsInvoker;
class TransformSync;

// Who and what is in this match. Its lists are in order of player index, and leave out players who have gone.
class GameplayManager : public Component {
 public:
  struct PlayerSummaryInfo {
    int killCount = 0;
    int deathCount = 0;
    int assistCount = 0;
    float totalDamageDealt = 0;
  };

  // -1 for a team without players.
  struct MvpIndexes {
    int mvpPlayerIndex_TeamA = -1;
    int mvpPlayerIndex_TeamB = -1;
  };

  static void Describe(Type<GameplayManager>& type);

  // An entity's index names it in one byte on the wire. 0 is no entity, and is what a full registry gives.
  uint8_t Server_RegisterNetworkEntity(GameEntity& entity);
  void Client_RegisterNetworkEntity(GameEntity& entity, uint8_t index);
  GameEntity* GetNetworkEntity(uint8_t index) const;

  void RegisterPlayer(PlayerController& player, int playerIndex, bool isLocal);
  std::optional<PlayerSummaryInfo> TryGetPlayerSummaryInfo(int playerIndex) const;
  std::vector<PlayerController*> GetAllPlayerData() const;

  // These two give only those that can be targeted.
  std::vector<GameCharacter*> GetAllEnemyCharacters(const GameCharacter& requester) const;
  std::vector<GameCharacter*> GetTeamCharacters(int teamId) const;
  std::vector<GameCharacter*> GetNearbyTeammateCharacters(const GameCharacter& requester, float maxDistance,
                                                          bool includeSelf) const;
  // Without a local player, team A counts as the local team.
  std::vector<GameCharacter*> GetTeamPlayers(bool isLocalTeam) const;

  MvpIndexes CalculateMvp();

  Ref<PlayerController> localPlayer;
  bool addScoreOnKillPlayer = false;
  Ref<CanvasGroup> controlPanelRaycaster;  // lets no touch through to the controls while the local hero is dead

  // These are filled on the host only.
  Ref<GemGeneratorController> gemGenerator;
  std::vector<Ref<CapturableZone>> zones;
  std::vector<Ref<NetworkGem>> activeGems;
  Ref<PlayerController> mvpPlayer_TeamA;
  Ref<PlayerController> mvpPlayer_TeamB;

 private:
  static constexpr size_t kEntitySlots = 50;

  template <class Test>
  std::vector<GameCharacter*> CharactersWhere(const Test& test) const;

  std::vector<Ref<PlayerController>> playersByPlayerIndex;
  std::array<Ref<GameEntity>, kEntitySlots> gameEntities;
  size_t registeredEntityCount = 0;
};

// The match scene's managers.
class GameCore : public Singleton<GameCore> {
 public:
  static void Describe(Type<GameCore>& type);
  // Throws outside a match scene, where instance() gives none.
  static GameCore& Current();

  // Each is none until the session's host object has arrived.
  HostInGameController* GetHostInGameController();
  HostGameRoundController* GameRoundController();
  HostGameRoundScoreController* RoundScoreController();

  Ref<GameplayManager> gameplayManager;
  Ref<CameraManager> cameraManager;
  Ref<GameUIManager> gameUIManager;
  Ref<RoundStateEventsInvoker> roundStateEventsInvoker;
  Ref<GameCombatVisualManager> combatVisualManager;
  Ref<TransformSync> audioListenerSyncer;

 private:
  Ref<HostInGameController> hostInGameController;
};

}  // namespace tovake
