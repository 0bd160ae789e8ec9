/*
 * Joins an entity's events to lists that data can fill. AssignEvents, run on creation or by a
 * call, checks the entity and hands it to the subclass's Connect, which picks the network or the
 * visual events and relays each to its list.
 */
#include "combat/entities/entity_events.h"

#include "platform/data/describe.h"

namespace tovake {

void GameEntityEventRelay::Describe(Type<GameEntityEventRelay>& type) {
  type.Extends<Component>().FIELD(assignEventsOnAwake).OPTIONAL(entity).FIELD(DeathEvent).FIELD(RespawnEvent);
  type.FIELD(DamageDealedEvent).FIELD(DamageReceivedEvent).FIELD(EntityDeathEvent).FIELD(KilledEntityEvent);
  type.METHOD(AssignEvents);
}

void GameEntityEventRelay::OnCreate() {
  // When the flag is off, nothing is subscribed until AssignEvents is called, which leaves time to
  // set the entity first.
  if (assignEventsOnAwake) AssignEvents();
}

void GameEntityEventRelay::AssignEvents() {
  if (!entity) return LogError("Entity is not assigned.");
  Connect(*entity);
}

// One death feeds two lists: DeathEvent, without arguments, and EntityDeathEvent, with attacker,
// victim and damage.
void GameEntityEventRelay::RelayDeath(EntityDeathDelegate& event) {
  event.Subscribe(this, [this] { DeathEvent.Raise(); });
  Relay(event, EntityDeathEvent);
}

void GameEntityNetworkEvents::Describe(Type<GameEntityNetworkEvents>& type) {
  type.Extends<GameEntityEventRelay>().FIELD(EntityHealedEvent).FIELD(EntityHealProvidedEvent);
}
REGISTER_TYPE(GameEntityNetworkEvents);

void GameEntityNetworkEvents::Connect(GameEntity& source) {
  Relay(source.RespawnNetworkEvent, RespawnEvent);
  Relay(source.DamageDealtNetworkEvent, DamageDealedEvent);
  Relay(source.DamageReceiveNetworkEvent, DamageReceivedEvent);
  RelayDeath(source.EntityDeathNetworkEvent);
  Relay(source.KilledEntityNetworkEvent, KilledEntityEvent);
  Relay(source.EntityHealedNetworkEvent, EntityHealedEvent);
  Relay(source.EntityHealProvidedNetworkEvent, EntityHealProvidedEvent);
}

REGISTER_TYPE(GameEntityVisualEvents);

// GameEntity raises these events only while its runner goes forward, so they suit effects that
// must not repeat when a tick is simulated again.
void GameEntityVisualEvents::Connect(GameEntity& source) {
  Relay(source.RespawnVisualEvent, RespawnEvent);
  Relay(source.DamageDealtVisualEvent, DamageDealedEvent);
  Relay(source.DamageReceiveVisualEvent, DamageReceivedEvent);
  RelayDeath(source.EntityDeathVisualEvent);
  Relay(source.KilledEntityVisualEvent, KilledEntityEvent);
}

}  // namespace tovake
