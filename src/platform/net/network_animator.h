#pragma once

#include "platform/net/network_behaviour.h"

namespace tovake {

class Animator;
class AnimatorController;

// Passes on to proxies each change that the host makes to some of an Animator's parameters. Between changes a proxy's
// own state behaviours are free to move on, and whoever predicts the object animates it alone.
class NetworkAnimator : public NetworkMirror {
 public:
  static constexpr size_t kMaxParameters = 4;

  static void Describe(Type<NetworkAnimator>& type);
  void OnLoaded() override;

  Ref<Animator> animator;  // else the first in or below this object
  std::vector<std::string> parameters;

 private:
  void Spawned() override { appliedChanges = {}; }
  void StoreState() override;
  void LoadState(int) override {}
  void Draw() override;
  Animator* FindAnimator();
  std::array<float*, kMaxParameters> FindValues();

  Networked<std::array<float, kMaxParameters>> values;
  // A value may change and change back between two states, as when one attack follows another.
  Networked<std::array<uint8_t, kMaxParameters>> changes;
  std::array<uint8_t, kMaxParameters> appliedChanges{};
  // Where each parameter lies among the animator's values, found once for the animator and controller of these Ids,
  // since the host reads them every tick: -1 for one that it lacks.
  std::array<int, kMaxParameters> places{};
  uint64_t placedIn = 0;
  uint64_t placedFor = 0;
};

}  // namespace tovake
