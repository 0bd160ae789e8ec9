// Effects that take more than a particle system alone.
#pragma once

#include "platform/scene/game_object.h"

namespace tovake {

class ParticleSystem;

// Sends out wave after wave of flame, the way its object faces.
class DragonGirlFlameVFXController : public Component {
 public:
  static void Describe(Type<DragonGirlFlameVFXController>& type);

  void PlayParticles() { StartRoutine(SpawnWaves()); }

  Ref<GameObject> dragonGirlFlame;
  float duration = 5;
  float durationBetweenEachWave = 0.25f;

 private:
  void OnCreate() override { PlayParticles(); }
  Routine SpawnWaves();
};

// Lays out the particles of the system on its object unseen, then launches them one by one, backwards along z.
class ParticleObjectMove : public Component {
 public:
  static void Describe(Type<ParticleObjectMove>& type);

  void ObjectMove() { StartRoutine(Launch()); }

  int emitAmount = 100;
  float durationBetweenEach = 0.05f;

 private:
  void OnCreate() override { ObjectMove(); }
  Routine Launch();
};

// Marks the root of an effect that is made of such systems.
class ParticleObjectMoveController : public Component {};

}  // namespace tovake
