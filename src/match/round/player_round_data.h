#pragma once

#include "platform/net/network_behaviour.h"

namespace tovake {

class GameEntity;
class PlayerController;
struct DamageProfileInfo;

struct BroadcastPlayerData {
  auto Fields() { return std::tie(playerName, playerIndex, characterIndex, teamId); }

  NetworkString<32> playerName;
  int playerIndex = 0;
  int characterIndex = 0;
  int teamId = 0;
};

// One line of the kill feed.
struct GameBroadcastData {
  auto Fields() { return std::tie(killerData, victimData); }

  BroadcastPlayerData killerData;
  BroadcastPlayerData victimData;
};

// A hero's statistics of the round. On the host it follows the events of its owner's hero by itself.
class PlayerRoundDataNetworked : public NetworkBehaviour {
 public:
  static void Describe(Type<PlayerRoundDataNetworked>& type);

  void CalculateFinalPerformanceScore();

  Ref<PlayerController> owner;

  Networked<uint16_t> KillCount;
  Networked<uint16_t> DeathCount;
  Networked<float> TotalDamageDealt;

  // Known to the host only.
  uint16_t AssistCount = 0;
  float TotalDamageReceived = 0;
  float TotalHealProvided = 0;
  float TotalTimeInZone = 0;
  int ScoreContributed = 0;
  float FinalPerformanceScore = 0;

 private:
  void Spawned() override;

  void OnDeath();
  void OnKilledEntity(GameEntity* attacker, GameEntity* deathEntity, const DamageProfileInfo& damageProfile);
  void OnDamageDealt(GameEntity* attacker, GameEntity* receiver, const DamageProfileInfo& damageProfile);
  void OnDamageReceived(GameEntity* attacker, GameEntity* receiver, const DamageProfileInfo& damageProfile);
  void OnHealProvided(GameEntity* healer, GameEntity* receiver, float amount);
  void Rpc_KillBroadcast(const GameBroadcastData& data);

  int lastDeathTick = 0;
};

}  // namespace tovake
