// Small components that dress the combat scene. None changes networked state.
#pragma once

#include <vector>

#include "platform/data/wiring.h"
#include "platform/net/network_behaviour.h"

namespace tovake {

class AutoScale;
class ParticleSystem;
class PrefabSpawner;

// Shows and hides one object of an ability, which it keeps for its whole life.
class AbilityObjectActivator : public Component {
 public:
  static void Describe(Type<AbilityObjectActivator>& type);

  // `defaultObj`, or else one from the spawner. None, after a log line, when there is neither.
  GameObject* Obj();
  void Initialize() { InitializedEvent.Raise(Obj()); }
  void Activate();
  // Also drops an activation that is still waiting.
  void Deactivate();
  void OnActivate();
  void OnDeactivate();

  Ref<GameObject> defaultObj;
  Ref<PrefabSpawner> spawner;
  bool stickOnGround = false;
  float activateDelay = 0;
  bool scaleOnActivation = false;
  Ref<AutoScale> activationScaler;
  bool scaleOnDeactivation = false;
  Ref<AutoScale> deactivationScaler;
  EventList<GameObject*> InitializedEvent;
  EventList<GameObject*> ActivatedEvent;
  EventList<GameObject*> DeactivatedEvent;

 private:
  void OnUpdate() override;
  // False when there is no object.
  bool Prepare();

  Ref<GameObject> _obj;
  bool isInitialized = false;
  float pendingActivateCountdown = 0;
};

// Leaves its object on only for the player who controls it.
class DisableIfNoInputAuthority : public NetworkBehaviour {
 private:
  void Spawned() override;
};

// Switches its object off once that has turned too far from how it stood just after being enabled.
class DisableOnRotation : public Component {
 public:
  static void Describe(Type<DisableOnRotation>& type);

  float maxAngleAllowed = 0;

 private:
  void OnEnable() override;
  void OnDisable() override { isInitialized = false; }
  void OnUpdate() override;

  Quat initialRotation;
  bool isInitialized = false;
};

class FixedRotation : public Component {
 public:
  static void Describe(Type<FixedRotation>& type);

  bool isLocal = false;
  Quat targetRotation;

 private:
  void OnUpdate() override { Apply(); }
  void OnLateUpdate() override { Apply(); }
  void Apply();
};

// Ends the emission of its systems some time after each enabling.
class ParticlesStopper : public Component {
 public:
  static void Describe(Type<ParticlesStopper>& type);

  void Setup_FindParticles();

  float delay = 0;
  std::vector<Ref<ParticleSystem>> particles;  // when data lists none, all on and below the object

 private:
  void OnLoaded() override;
  void OnEnable() override { StartRoutine(StopLater()); }
  Routine StopLater();
};

// Only marks an object.
class CharacterSelectionAnimController : public Component {};

}  // namespace tovake
