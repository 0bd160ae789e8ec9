/*
 * Keeps a hero's round statistics on the host and turns them into a performance score. Spawned
 * subscribes to the hero's combat events, and the handlers sort out which of them count by team
 * and by kind of target. A kill passes from the killer's OnKilledEntity to the victim's OnDeath,
 * then to the kill feed on the peers and, where the mode asks for it, to the score.
 */
#include "match/round/player_round_data.h"

#include "combat/entities/game_core.h"
#include "combat/entities/heroes/game_character.h"
#include "combat/entities/heroes/player_controller.h"
#include "framework/core/base/event_binder.h"
#include "match/screens/game_ui_manager.h"
#include "platform/net/describe_network.h"

namespace tovake {
namespace {

bool IsEnemyHero(const GameEntity* attacker, const GameEntity* target) {
  // A null target or a prop fails the cast, so hitting a MapObjectEntity earns neither damage nor
  // a kill.
  return attacker && dynamic_cast<const GameCharacter*>(target) && target->teamId != attacker->teamId;
}

BroadcastPlayerData BroadcastDataOf(const PlayerController& player) {
  return {player.PlayerName.value_or(""), player.playerIndex, player.characterIndex, player.teamId};
}

}  // namespace

void PlayerRoundDataNetworked::Describe(Type<PlayerRoundDataNetworked>& type) {
  type.Extends<NetworkBehaviour>().FIELD(owner).NETWORKED(KillCount).NETWORKED(DeathCount).NETWORKED(TotalDamageDealt);
  type.RPC(Rpc_KillBroadcast, HostToAll).With(EventBinderAttribute("Spawned"));
}
REGISTER_TYPE(PlayerRoundDataNetworked);

void PlayerRoundDataNetworked::Spawned() {
  if (!HasStateAuthority()) return;
  // Both owner and its gameCharacter must be set before the spawn, as they are used here without a
  // test.
  GameEntity& hero = *owner->gameCharacter;
  hero.EntityDeathNetworkEvent.Subscribe(this, &PlayerRoundDataNetworked::OnDeath);
  hero.KilledEntityNetworkEvent.Subscribe(this, &PlayerRoundDataNetworked::OnKilledEntity);
  hero.DamageDealtNetworkEvent.Subscribe(this, &PlayerRoundDataNetworked::OnDamageDealt);
  hero.DamageReceiveNetworkEvent.Subscribe(this, &PlayerRoundDataNetworked::OnDamageReceived);
  hero.EntityHealProvidedNetworkEvent.Subscribe(this, &PlayerRoundDataNetworked::OnHealProvided);
}

void PlayerRoundDataNetworked::OnDeath() {
  // One death can arrive twice, from the killer's handler and from the hero's own event. At tick
  // 900 the first call stores 900 and counts; the second finds 900 already there and adds nothing.
  if (std::exchange(lastDeathTick, Runner().Tick()) != Runner().Tick()) DeathCount += 1;
}

void PlayerRoundDataNetworked::OnKilledEntity(GameEntity* attacker, GameEntity* deathEntity, const DamageProfileInfo&) {
  const auto* victim = IsEnemyHero(attacker, deathEntity) ? deathEntity->GetComponent<PlayerController>() : nullptr;
  if (!victim) return;
  KillCount += 1;
  victim->roundData->OnDeath();  // ahead of its own event, since this kill may end the round
  Rpc_KillBroadcast({BroadcastDataOf(*owner), BroadcastDataOf(*victim)});
  if (GameCore::Current().gameplayManager->addScoreOnKillPlayer) owner->AddScore(1);
}

void PlayerRoundDataNetworked::OnDamageDealt(GameEntity* attacker, GameEntity* receiver,
                                             const DamageProfileInfo& damageProfile) {
  if (IsEnemyHero(attacker, receiver)) TotalDamageDealt += damageProfile.damageStats.damage;
}

// The shot of a player who has left has no attacker, and counts for nobody.
void PlayerRoundDataNetworked::OnDamageReceived(GameEntity* attacker, GameEntity* receiver,
                                                const DamageProfileInfo& damageProfile) {
  if (!receiver) return LogError("OnDamageReceived - receiver is null.");
  if (!attacker) return LogInfo("OnDamageReceived - attacker is null.");
  // The attacker need not be a hero: damage from a prop of another team counts too.
  if (attacker->teamId != receiver->teamId) TotalDamageReceived += damageProfile.damageStats.damage;
}

void PlayerRoundDataNetworked::OnHealProvided(GameEntity* healer, GameEntity* receiver, float amount) {
  // Healing oneself counts, as healer and receiver then share a team.
  if (healer && receiver && healer->teamId == receiver->teamId) TotalHealProvided += amount;
}

void PlayerRoundDataNetworked::CalculateFinalPerformanceScore() {
  // The difference is a signed int and may go negative: 2 kills, 5 deaths and 3 contributed points
  // give -1500 + 15000 = 13500. With 1000 dealt, 500 received, 200 healed and 10 in the zone, 7900
  // is added, for a total of 21400. The result is assigned afresh, so a second call does not add
  // up.
  const auto counted = static_cast<float>(500 * (KillCount - DeathCount) + 5000 * ScoreContributed);
  FinalPerformanceScore =
      2 * TotalDamageDealt + TotalDamageReceived + 2 * TotalHealProvided + 500 * TotalTimeInZone + counted;
}

void PlayerRoundDataNetworked::Rpc_KillBroadcast(const GameBroadcastData& data) {
  // A dedicated server is not a player, so it shows no feed.
  if (!RunsHere<&PlayerRoundDataNetworked::Rpc_KillBroadcast>(data) || !Runner().IsPlayer()) return;
  if (GameCore* core = GameCore::instance()) core->gameUIManager->ShowGameBroadcast(data);
}

}  // namespace tovake
