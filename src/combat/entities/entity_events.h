// Components that pass an entity's events on to lists wired in its template.
#pragma once

#include "combat/entities/game_entity.h"

namespace tovake {

// Re-raises an entity's events on EventList members, so that listeners can be wired in data. The
// base holds the shared lists and the helpers that subscribe, while each subclass chooses its
// source events in Connect.
class GameEntityEventRelay : public Component {
 public:
  using DamageList = EventList<GameEntity*, GameEntity*, const DamageProfileInfo&>;

  static void Describe(Type<GameEntityEventRelay>& type);
  void AssignEvents();

  bool assignEventsOnAwake = true;
  Ref<GameEntity> entity;
  EventList<> DeathEvent;
  EventList<> RespawnEvent;
  DamageList DamageDealedEvent;
  DamageList DamageReceivedEvent;
  DamageList EntityDeathEvent;
  DamageList KilledEntityEvent;

 protected:
  // The list is captured by reference and must outlive the subscription, so pass a member of this
  // component. Args is deduced from both parameters, so an event and a list with different
  // arguments do not compile.
  template <class... Args>
  void Relay(Event<Args...>& event, EventList<Args...>& list) {
    event.Subscribe(this, [&list](Args... arguments) { list.Raise(arguments...); });
  }
  void RelayDeath(EntityDeathDelegate& event);

 private:
  void OnCreate() override;
  // Called by AssignEvents, which has already ruled out a missing entity.
  virtual void Connect(GameEntity& source) = 0;
};

class GameEntityNetworkEvents : public GameEntityEventRelay {
 public:
  static void Describe(Type<GameEntityNetworkEvents>& type);

  EventList<GameEntity*, GameEntity*, float> EntityHealedEvent;
  EventList<GameEntity*, GameEntity*, float> EntityHealProvidedEvent;

 private:
  void Connect(GameEntity& source) override;
};

class GameEntityVisualEvents : public GameEntityEventRelay {
 private:
  void Connect(GameEntity& source) override;
};

}  // namespace tovake
