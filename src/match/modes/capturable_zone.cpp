/*
 * Runs a zone that teams capture by standing in it. Contacts, deaths and departures change
 * stayingPlayers, and UpdateCapturingPlayerCount turns that list into head counts and the next
 * state. OnTick then advances the capture or scores for the owner. The results are networked
 * values, whose change handlers redraw the indicators in colours that depend on the viewer's own
 * team. Team id 0 stands for nobody throughout.
 */
#include "match/modes/capturable_zone.h"

#include "combat/entities/game_core.h"
#include "combat/entities/heroes/game_character.h"
#include "combat/entities/heroes/player_controller.h"
#include "framework/core/pooling/prefab_spawner.h"
#include "match/round/round_scores.h"
#include "platform/net/describe_network.h"
#include "platform/ui/image.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"

namespace tovake {
namespace {

bool IsLocalTeam(int teamId) {
  return teamId == NetworkingManager::instance()->localSessionInfoHolder->GetLocalTeamId();
}

}  // namespace

void CapturableZone::Describe(Type<CapturableZone>& type) {
  type.Extends<NetworkBehaviour>().FIELD(captureSpeeds).FIELD(scoringInterval).FIELD(sizeLength);
  type.FIELD(friendlyBaseColor).FIELD(friendlyFrameColor).FIELD(enemyBaseColor).FIELD(enemyFrameColor);
  type.FIELD(capturingStateIndicator).FIELD(capturedStateIndicator);
  type.FIELD(blueCapturedFxSpawner).FIELD(redCapturedFxSpawner);
  // The second name is the handler that runs when the value changes.
  type.NETWORKED(CaptureProgress, UpdateProgressDisplay).NETWORKED(CapturingTeamId, OnCapturingTeamIdChanged);
  type.NETWORKED(CapturedTeamId, OnCapturedTeamIdChanged).NETWORKED(State);
  type.NETWORKED(CapturingPlayerCount).NETWORKED(InterruptPlayerCount);
}
REGISTER_TYPE(CapturableZone);

void CapturableZone::Server_Initialize() { GameCore::Current().gameplayManager->zones.push_back(this); }

void CapturableZone::OnTick() {
  // A hero whose player has left is gone without a contact to say so.
  const auto hasLeft = [](const Ref<PlayerController>& player) { return !player || !player->IsSpawned(); };
  // Done before the progress below, so a team whose last hero has just left gains nothing in this
  // tick.
  if (std::erase_if(stayingPlayers, hasLeft) > 0) UpdateCapturingPlayerCount();

  if (State == ZoneState::Capturing) {
    // At a speed of 0.1 and ticks of 0.02 seconds, each tick adds 0.002, and a capture takes about
    // 10 seconds.
    CaptureProgress += GetCapturingSpeed() * Runner().DeltaTime();
    if (CaptureProgress >= 1) CaptureComplete(CapturingTeamId);
  } else if (State == ZoneState::Captured && Runner().SimulationTime() - lastScoringTime > scoringInterval) {
    // Not reset by a capture, so a new owner may score on the very next tick if the interval has
    // already passed since the last point.
    lastScoringTime = Runner().SimulationTime();
    GameCore::Current().RoundScoreController()->AddScore(CapturedTeamId, 1);
  }
}

float CapturableZone::GetCapturingSpeed() const {
  // Capturers beyond the end of the list add nothing: with speeds 0.1 and 0.15, three heroes
  // capture at 0.15. The zero case also covers an empty list and keeps the index from going below
  // 0.
  const size_t count = std::min<size_t>(CapturingPlayerCount, captureSpeeds.size());
  return count == 0 ? 0 : captureSpeeds[count - 1];
}

void CapturableZone::OnTriggerEnter(Collider& other) {
  PlayerController* player = other.GetComponent<PlayerController>();
  // Only the peer with state authority acts on contacts; the others follow the networked values.
  if (player && IsSpawned() && HasStateAuthority()) OnPlayerEnter(*player);
}

void CapturableZone::OnTriggerExit(Collider& other) {
  PlayerController* player = other.GetComponent<PlayerController>();
  if (player && IsSpawned() && HasStateAuthority()) OnPlayerExit(*player);
}

// A death counts as leaving, without waiting for the collider to report an exit.
void CapturableZone::OnHeroDied(GameEntity*, GameEntity* deathEntity, const DamageProfileInfo&) {
  OnPlayerExit(*deathEntity->GetComponent<PlayerController>());
}

void CapturableZone::OnPlayerEnter(PlayerController& player) {
  // Must come before StartCapture, which recounts the list: with no capturer in it, the new
  // capture would be dropped at once.
  stayingPlayers.push_back(player);
  // An owner's hero entering a captured zone changes neither state nor counts. An opponent starts
  // a capture, which is interrupted straight away if an owner's hero is already inside.
  if (State == ZoneState::Empty || (State == ZoneState::Captured && player.teamId != CapturedTeamId)) {
    StartCapture(player.teamId, true);
  } else if (State != ZoneState::Captured) {
    UpdateCapturingPlayerCount();
  }
  // Removing an earlier subscription first keeps a repeated entry from handling one death twice.
  player.gameCharacter->EntityDeathNetworkEvent.Unsubscribe(this);
  player.gameCharacter->EntityDeathNetworkEvent.Subscribe(this, &CapturableZone::OnHeroDied);
  player.Server_EnterZone();
}

void CapturableZone::OnPlayerExit(PlayerController& player) {
  std::erase(stayingPlayers, &player);
  UpdateCapturingPlayerCount();
  player.gameCharacter->EntityDeathNetworkEvent.Unsubscribe(this);
  player.Server_ExitZone();
}

void CapturableZone::StartCapture(int teamId, bool resetProgress) {
  State = ZoneState::Capturing;
  // Set before the recount, which sorts heroes by this id.
  CapturingTeamId = static_cast<uint8_t>(teamId);
  if (resetProgress) CaptureProgress = 0;
  UpdateCapturingPlayerCount();
}

void CapturableZone::UpdateCapturingPlayerCount() {
  // The predicate below dereferences every entry, so empty references have to go first.
  std::erase(stayingPlayers, nullptr);
  const auto isCapturer = [this](const Ref<PlayerController>& player) { return player->teamId == CapturingTeamId; };
  const auto capturers = std::count_if(stayingPlayers.begin(), stayingPlayers.end(), isCapturer);
  const auto others = std::ssize(stayingPlayers) - capturers;
  CapturingPlayerCount = static_cast<uint8_t>(capturers);
  InterruptPlayerCount = static_cast<uint8_t>(others);

  // An empty or captured zone has no attempt to judge; only the counts are refreshed.
  if (State != ZoneState::Capturing && State != ZoneState::CapturingInterupted) return;
  // With team 1 capturing and heroes of teams 1, 1 and 2 inside, there are 2 capturers and 1
  // other, so the attempt pauses. Its progress is kept, and it resumes from there once team 2 has
  // left.
  if (capturers > 0 && others > 0) {
    InteruptCapturing();
  } else if (capturers > 0) {
    State = ZoneState::Capturing;
  } else if (others > 0 && CapturedTeamId == 0) {
    // The capturers have gone from an unowned zone, so the team of the hero waiting longest starts
    // again from zero. The recount inside StartCapture then finds at least that hero, so this does
    // not recurse further.
    StartCapture(stayingPlayers.front()->teamId, true);
  } else {
    ClearCurrentCapture();
  }
}

void CapturableZone::CaptureComplete(int teamId) {
  // The owner must be set before the clearing, which picks Captured or Empty by it.
  CapturedTeamId = static_cast<uint8_t>(teamId);
  ClearCurrentCapture();
  UpdateCapturingPlayerCount();
}

// Also ends a failed attempt: a zone that has an owner goes back to Captured and scores again, and
// one without becomes Empty.
void CapturableZone::ClearCurrentCapture() {
  CapturingTeamId = 0;
  CaptureProgress = 0;
  State = CapturedTeamId != 0 ? ZoneState::Captured : ZoneState::Empty;
}

void CapturableZone::UpdateProgressDisplay() { capturingStateIndicator->fillAmount = CaptureProgress; }

void CapturableZone::OnCapturingTeamIdChanged() {
  capturingStateIndicator->color = IsLocalTeam(CapturingTeamId) ? friendlyFrameColor : enemyFrameColor;
  // Hidden while nobody is capturing, so the colour chosen for id 0 is not seen.
  capturingStateIndicator->GetGameObject().SetActive(CapturingTeamId != 0);
}

void CapturableZone::OnCapturedTeamIdChanged() {
  const bool isOurs = IsLocalTeam(CapturedTeamId);
  capturedStateIndicator->color = isOurs ? friendlyBaseColor : enemyBaseColor;
  capturedStateIndicator->GetGameObject().SetActive(CapturedTeamId != 0);
  (isOurs ? blueCapturedFxSpawner : redCapturedFxSpawner)->Spawn();
}

}  // namespace tovake
