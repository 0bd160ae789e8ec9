#pragma once

#include <vector>

#include "platform/data/named_enum.h"
#include "platform/math/color.h"
#include "platform/net/network_behaviour.h"
#include "platform/physics/collider.h"

namespace tovake {

class GameEntity;
class Image;
class PlayerController;
class PrefabSpawner;

// A zone that heroes capture by standing in it. It then scores for its owner, except while it is being taken.
class CapturableZone : public NetworkBehaviour, public TriggerListener {
 public:
  NAMED_MEMBER_ENUM(ZoneState, Empty, Capturing, CapturingInterupted, Captured);

  static void Describe(Type<CapturableZone>& type);

  // All of these run on the host; the first before the spawn.
  void Server_Initialize();
  void OnPlayerEnter(PlayerController& player);
  void OnPlayerExit(PlayerController& player);
  float GetCapturingSpeed() const;

  std::vector<float> captureSpeeds;  // progress per second, by number of capturers; it moves in thousandths per tick
  float scoringInterval = 1;
  Color friendlyBaseColor;
  Color friendlyFrameColor;
  Color enemyBaseColor;
  Color enemyFrameColor;
  Ref<Image> capturingStateIndicator;
  Ref<Image> capturedStateIndicator;
  Ref<PrefabSpawner> blueCapturedFxSpawner;
  Ref<PrefabSpawner> redCapturedFxSpawner;
  float sizeLength = 0;  // for the bots

  Networked<float> CaptureProgress;
  Networked<uint8_t> CapturingTeamId;  // 0 for none
  Networked<uint8_t> CapturedTeamId;
  Networked<ZoneState> State;
  Networked<uint8_t> CapturingPlayerCount;
  Networked<uint8_t> InterruptPlayerCount;

 private:
  void OnTick() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnHeroDied(GameEntity* attacker, GameEntity* deathEntity, const struct DamageProfileInfo& profile);

  void StartCapture(int teamId, bool resetProgress);
  void UpdateCapturingPlayerCount();
  void InteruptCapturing() { State = ZoneState::CapturingInterupted; }
  void CaptureComplete(int teamId);
  void ClearCurrentCapture();

  void UpdateProgressDisplay();
  void OnCapturingTeamIdChanged();
  void OnCapturedTeamIdChanged();

  std::vector<Ref<PlayerController>> stayingPlayers;  // in order of entry
  float lastScoringTime = 0;
};

}  // namespace tovake
