/*
 * Works out which pictures a reward uses and how far a score has come along a step of the trophy
 * road. Both libraries take their rewards from described data; on loading, one rejects duplicate
 * types and the other derives an id for each step. A definition stores no sprites: it builds a
 * resource path from the enum name of its type whenever it is asked.
 */
#include "menus/rewards/reward_libraries.h"

#include <fmt/core.h>

#include "platform/data/describe.h"
#include "platform/graphics/images/sprite.h"

namespace tovake {
namespace {

bool IsCurrency(RewardDetailType type) { return type == RewardDetailType::Coin || type == RewardDetailType::Gem; }

}  // namespace

void RewardEntryInfo::Describe(Type<RewardEntryInfo>& type) {
  type.FIELD(type).FIELD(detailType).FIELD(quantity).FIELD(rewardDisplayName);
}

void RewardDefinition::Describe(Type<RewardDefinition>& type) { type.FIELD(detailType).FIELD(useSpecialBG); }

Sprite* RewardDefinition::GetIcon() const {
  const std::string name = EnumName(detailType);
  // Coin gives RewardIcons/Coin, while Alan gives Trophy Road/Trophy Road
  // Characters/TrophyRoad_Alan.
  return Resources::Load<Sprite>(IsCurrency(detailType)
                                     ? fmt::format("RewardIcons/{0}", name)
                                     : fmt::format("Trophy Road/Trophy Road Characters/TrophyRoad_{0}", name));
}

Sprite* RewardDefinition::GetBG() const {
  const std::string name = EnumName(detailType);
  return Resources::Load<Sprite>(IsCurrency(detailType)
                                     ? fmt::format("RewardIcons/{0}_BG", name)
                                     : fmt::format("Trophy Road/Trophy Road Banners/Banner_{0}", name));
}

void RewardLibrary::Describe(Type<RewardLibrary>& type) { type.Extends<Asset>().FIELD(rewards); }
REGISTER_TYPE(RewardLibrary);

void RewardLibrary::OnLoaded() {
  for (const RewardDefinition& reward : rewards) {
    // The lookup returns the first match, so a second entry of the same type gets the address of
    // the earlier one and fails the load.
    if (GetRewardDefinition(reward.detailType) != &reward) {
      throw DataError(EnumName(reward.detailType) + " is listed twice");
    }
  }
}

const RewardDefinition* RewardLibrary::GetRewardDefinition(RewardDetailType detailType) const {
  for (const RewardDefinition& reward : rewards) {
    if (reward.detailType == detailType) return &reward;
  }
  return nullptr;
}

void TrophyRoadRewardDefinition::Describe(Type<TrophyRoadRewardDefinition>& type) {
  type.FIELD(targetTrophy).FIELD(prevTargetTrophy).FIELD(nextTargetTrophy).FIELD(rewardId).FIELD(rewardEntryInfo);
}

float TrophyRoadRewardDefinition::ProgressAt(int currentTrophy) const {
  // A step whose target is not above the one before has no span to divide by and counts as full.
  // With 100 before and 200 as the target, a score of 150 gives 0.5.
  return targetTrophy <= prevTargetTrophy ? 1 : InverseLerp(prevTargetTrophy, targetTrophy, currentTrophy);
}

void TrophyRoadRewardLibrary::Describe(Type<TrophyRoadRewardLibrary>& type) { type.Extends<Asset>().FIELD(rewards); }
REGISTER_TYPE(TrophyRoadRewardLibrary);

void TrophyRoadRewardLibrary::SetupValues() {
  // Claims are sent and compared by this id, and it follows the target: 200 gives
  // TrophyRoad_v2_200. Moving a target therefore changes the id, and a claim stored under the old
  // one no longer matches.
  for (TrophyRoadRewardDefinition& reward : rewards)
    reward.rewardId = fmt::format("TrophyRoad_v2_{0}", reward.targetTrophy);
}

}  // namespace tovake
