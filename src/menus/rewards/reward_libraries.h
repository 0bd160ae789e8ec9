// What can be won, and where it lies on the trophy road.
#pragma once

#include <string>
#include <vector>

#include "platform/data/asset.h"
#include "platform/data/named_enum.h"

namespace tovake {

class Sprite;

NAMED_ENUM(RewardType, None, Currency, Hero, Skin);
// The names are part of resource paths.
NAMED_ENUM(RewardDetailType, None = 0, Coin = 10, Gem = 11, Alan = 21, Mantis = 22, Supard = 23, Mercy = 24,
           OnePunchWoman = 25, Gunboy = 26, DragonGirl = 27, Giant = 28, Lycan = 29, Monyet = 30);

struct RewardEntryInfo {
  static void Describe(Type<RewardEntryInfo>& type);

  RewardType type = RewardType::None;
  RewardDetailType detailType = RewardDetailType::None;
  int quantity = 0;
  std::string rewardDisplayName;
};

// How one kind of reward looks.
struct RewardDefinition {
  static void Describe(Type<RewardDefinition>& type);

  Sprite* GetIcon() const;
  Sprite* GetBG() const;

  RewardDetailType detailType = RewardDetailType::None;
  bool useSpecialBG = false;
};

class RewardLibrary : public Asset {
 public:
  static void Describe(Type<RewardLibrary>& type);
  // None for a type that it lacks.
  const RewardDefinition* GetRewardDefinition(RewardDetailType detailType) const;

  std::vector<RewardDefinition> rewards;

 private:
  void OnLoaded() override;
};

struct TrophyRoadRewardDefinition {
  static void Describe(Type<TrophyRoadRewardDefinition>& type);

  // A step with nothing to claim, which ends the road.
  bool IsMarker() const { return nextTargetTrophy == targetTrophy; }
  // How far a score has come from the step before, from 0 to 1.
  float ProgressAt(int currentTrophy) const;

  int targetTrophy = 0;
  int prevTargetTrophy = -1;
  int nextTargetTrophy = -1;
  std::string rewardId;  // by which the service knows it
  RewardEntryInfo rewardEntryInfo;
};

class TrophyRoadRewardLibrary : public Asset {
 public:
  static void Describe(Type<TrophyRoadRewardLibrary>& type);
  // Names every reward after its target.
  void SetupValues();

  std::vector<TrophyRoadRewardDefinition> rewards;  // in the order of the road

 private:
  void OnLoaded() override { SetupValues(); }
};

}  // namespace tovake
