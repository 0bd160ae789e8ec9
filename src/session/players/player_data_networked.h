#pragma once

#include <optional>

#include "platform/net/network_behaviour.h"

namespace tovake {

// Keeps a participant's object across scenes, and announces the local player's.
class PlayerNetworkObject : public NetworkBehaviour {
 private:
  void OnCreate() override { GetGameObject().KeepAcrossScenes(); }
  void Spawned() override;
};

// What every peer knows of one participant. Its owner asks the host for each change.
class PlayerDataNetworked : public NetworkBehaviour, public NetworkRunnerCallbacks {
 public:
  static void Describe(Type<PlayerDataNetworked>& type);

  void Rpc_ChangePlayerName(const std::string& name);
  void Rpc_OnSceneLoaded(int16_t sceneIndex);
  void Rpc_OnUserInteractConfirmed();
  void Rpc_UpdateSelectedCharacterIndex(int16_t characterIndex);
  void Rpc_UpdateSelectedGameModeIndex(int16_t gameModeIndex);
  void Rpc_UpdateBackendId(const std::string& backendId);
  void Rpc_TrySwitchToNextTeam(int16_t currentTeamId);
  void Rpc_TrySwitchToPreferedTeam(int16_t currentTeamId, int16_t preferedTeamId);
  void Rpc_UpdateReadyState(bool isReady);

  Networked<NetworkString<16>> PlayerName;
  Networked<int16_t> ActiveSceneIndex;        // one of the host's scenes
  Networked<int16_t> SelectedCharacterIndex;  // a hero the player has, and the one in play while it is spawned
  Networked<int16_t> SelectedGameModeIndex;   // its vote, one of the modes
  Networked<int16_t> TeamId;                  // from 1; 0 while it has no seat
  Networked<int16_t> PlayerIndex;             // from 1
  Networked<bool> IsReady;
  Networked<bool> UserInteractConfirmed;
  Networked<NetworkString<32>> BackendId;  // empty unless the host could verify it

  Event<int> TeamIdChangedEvent;
  Event<int> PlayerIndexChangedEvent;
  Event<bool> ReadyStateChangedEvent;

  bool isDespawned = false;

 private:
  // On the host: which heroes the owner may choose. A player whose account the service vouches for is asked about;
  // one whose account nobody vouches for may choose any hero, as may the host's own player, who could set any anyway.
  enum class HeroRule {
    AnyHero,
    Asking,      // the free heroes, and a choice of another waits for the answer
    FreeHeroes,  // the answer did not come
    Unlocked,    // the free heroes and those in `unlockedCharacterIds`
  };

  void Spawned() override;
  void Despawned() override;
  void OnSceneLoadDone(NetworkRunner& runner) override;
  void SendOwnChoices();
  void AskForUnlockedHeroes();
  void ChooseHero(int16_t characterIndex);
  bool IsHeroInPlay() const;

  HeroRule heroRule = HeroRule::AnyHero;
  std::string unlockedCharacterIds;
  std::optional<int16_t> awaitedCharacterIndex;  // chosen while Asking

  void OnChanged_TeamId() { TeamIdChangedEvent.Raise(TeamId); }
  void OnChanged_PlayerIndex() { PlayerIndexChangedEvent.Raise(PlayerIndex); }
  void OnChanged_IsReady() { ReadyStateChangedEvent.Raise(IsReady); }
};

// A participant as of the round's start, so that the results can name those who have left since.
struct PlayerDataNetworkedCache {
  explicit PlayerDataNetworkedCache(const PlayerDataNetworked& record);

  std::string PlayerName;
  int16_t SelectedCharacterIndex;
  int16_t PlayerIndex;
  int16_t TeamId;
  std::string BackendId;
};

}  // namespace tovake
