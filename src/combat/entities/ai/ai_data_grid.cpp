/*
 * Scores a grid of points for each bot and sends it to the best one. OnStart builds the points
 * from anchors, and SetZonePoints marks those inside zones. A choice then clears the bot's scores,
 * adds up enemies, gems and zones, and takes the highest sum. Scores live apart from the points,
 * one array for each bot, matched to them only by position in the iteration order, so the set of
 * points must not change after OnStart. The nearby gem, however, is kept on the point itself and
 * shared by the bots, so one choice has to finish before the next begins.
 */
#include "combat/entities/ai/ai_data_grid.h"

#include <limits>

#include "combat/entities/ai/ai_controller.h"
#include "combat/entities/game_core.h"
#include "combat/entities/heroes/game_character.h"
#include "combat/entities/heroes/player_controller.h"
#include "combat/entities/placement.h"
#include "framework/core/helpers/math_helpers.h"
#include "match/modes/capturable_zone.h"
#include "match/modes/gems.h"
#include "platform/data/describe.h"
#include "platform/physics/physics.h"
#include "platform/text/format.h"
#include "platform/ui/text.h"

namespace tovake::Entity::Ai {
namespace {

// Nearer than this, a gem on the floor becomes the destination in place of the point.
constexpr float kGemReach = 2;
// Bots scatter round a point so that they do not stand inside one another; less so in a zone, to stay within it.
constexpr float kScatter = 0.5f;
constexpr float kZoneScatter = 0.1f;

}  // namespace

void AiEnemyInfo::Describe(Type<AiEnemyInfo>& type) {
  type.FIELD(baseValue).FIELD(desiredRange).FIELD(closeDistanceMultiplierMapper).FIELD(farDistanceMultiplierMapper);
}

void AiZonePointInfo::Describe(Type<AiZonePointInfo>& type) { type.FIELD(baseValue).FIELD(multiplierMapperByDistance); }

void AiGemInfo::Describe(Type<AiGemInfo>& type) {
  type.FIELD(baseOnFloorValue).FIELD(baseOnEnemyValue).FIELD(onFloorMultiplierMapperByDistance);
  type.FIELD(onEnemyMultiplierMapperByDistance);
}

void AiDataPoint::Describe(Type<AiDataPoint>& type) {
  type.Extends<Component>().FIELD(shouldDisplayDebugValue).OPTIONAL(debugValueText);
}
REGISTER_TYPE(AiDataPoint);

Vec3 AiDataPoint::GetPointPos() const {
  // A gem is returned exactly where it lies, without scatter, so that the bot does not stop beside
  // it.
  if (nearFloorGemPos) return *nearFloorGemPos;
  const Vec2 offset = App().random.InsideUnitCircle() * (isZonePoint ? kZoneScatter : kScatter);
  return GetTransform().Position() + Vec3(offset.x, 0, offset.y);
}

void AiDataPoint::SetEnemyValue(PointData& data, Vec3 position, const AiEnemyInfo& info,
                                std::span<const Vec3> enemies) {
  data.enemyValue = 0;
  for (const Vec3& enemy : enemies) {
    const float distance = Distance(enemy, position);
    const FloatMapper& mapper =
        distance <= info.desiredRange ? info.closeDistanceMultiplierMapper : info.farDistanceMultiplierMapper;
    data.enemyValue += mapper.GetMappedValue(distance) * info.baseValue;
  }
}

void AiDataPoint::SetZoneValue(PointData& data, const GameCharacter& owner, const AiZonePointInfo& info) const {
  data.zoneValue = 0;
  // A zone that the bot's own team holds is worth nothing; a neutral one or the other side's is
  // worth going to.
  if (!zone || (zone->CapturedTeamId != kNeutralTeam && zone->CapturedTeamId == owner.teamId)) return;
  // Measured from the bot to the zone and not from this point, so all points of one zone score the
  // same and the enemies and gems decide between them.
  const float distance = Distance(owner.GetTransform().Position(), zone->GetTransform().Position());
  data.zoneValue = info.baseValue * info.multiplierMapperByDistance.GetMappedValue(distance);
}

void AiDataPoint::SetGemValue(PointData& data, Vec3 position, const AiGemInfo& info, std::span<const Vec3> floorGems,
                              std::span<const Vec3> carriers) {
  data.gemValue = 0;
  // Every gem adds to the score, but only one closer than the reach can be remembered. With gems
  // at 1.5, 0.8 and 2, the one at 0.8 is kept, and the one at 2 would not qualify even alone.
  float nearestFloorGemDistance = kGemReach;
  nearFloorGemPos.reset();
  for (const Vec3& gem : floorGems) {
    const float distance = Distance(gem, position);
    data.gemValue += info.baseOnFloorValue * info.onFloorMultiplierMapperByDistance.GetMappedValue(distance);
    if (distance < nearestFloorGemDistance) {
      nearestFloorGemDistance = distance;
      nearFloorGemPos = gem;
    }
  }
  for (const Vec3& carrier : carriers) {
    data.gemValue +=
        info.baseOnEnemyValue * info.onEnemyMultiplierMapperByDistance.GetMappedValue(Distance(carrier, position));
  }
}

void AiDataPoint::ShowDebugValue(const PointData& data) {
  if (!shouldDisplayDebugValue || !debugValueText) return;
  firstPointData = data;
  debugValueText->GetGameObject().SetActive(true);
  debugValueText->text = ToText(firstPointData.moveValue, "F0");
}

void AiDataGridController::Describe(Type<AiDataGridController>& type) {
  type.Extends<Component>().FIELD(gridPlacer).FIELD(dataPointPrefab).FIELD(pointCount).FIELD(blockedLayers);
  type.FIELD(clearance);
}
REGISTER_TYPE(AiDataGridController);

void AiDataGridController::OnStart() {
  Transform& anchors = gridPlacer->GetTransform();
  // Anchors that are already there are used as they are, in their own order.
  if (anchors.ChildCount() == 0) {
    for (int i = 0; i < pointCount; ++i) GameObject::Create("Anchor", &anchors);
    gridPlacer->Place();
    // Ties go to the earlier point. With the middle first, a bot that has nothing to do waits there, and not in one
    // team's corner.
    std::vector<Transform*> outward = anchors.Children();
    std::ranges::stable_sort(outward, {}, [](const Transform* anchor) { return SqrLength(anchor->LocalPosition()); });
    // Moving each one to the end in turn leaves the children in the sorted order.
    for (Transform* anchor : outward) anchor->SetAsLastSibling();
  }
  for (Transform* anchor : anchors.Children()) {
    const Vec2Int key = GetCoordinate(anchor->Position());
    // Where two anchors share a coordinate, the first free one gets the point. Blocked anchors get
    // none, so bots are never sent there.
    if (!points.Contains(key) && !IsBlocked(anchor->Position())) points[key] = Instantiate(*dataPointPrefab, anchor);
  }
}

// One slot is enough, as only the presence of a collider matters. The sphere's centre is raised by
// 0.5, so a clearance below that does not reach down to the anchor's own height.
bool AiDataGridController::IsBlocked(Vec3 position) const {
  std::array<Ref<Collider>, 1> found;
  return App().Get<Physics>().OverlapSphere(position + kUp * 0.5f, clearance, found, blockedLayers) > 0;
}

// The order matters: the reset must come before the scores are filled in, and the last step sums
// them, so a score added after it would not count.
std::optional<Vec3> AiDataGridController::ChoosePoint(AiController& ai, const GameCharacter& owner,
                                                      const Characters& enemies) {
  const std::span<AiDataPoint::PointData> data = ResetPointValues(ai);
  UpdateEnemyAndGemValues(data, ai, enemies);
  UpdateZoneValues(data, owner, ai.zonePointInfo);
  return GetHighestValuePoint(data);
}

std::span<AiDataPoint::PointData> AiDataGridController::GetData(AiController& ai) {
  std::vector<AiDataPoint::PointData>& data = pointDataLookup[ai];
  // Sized to the points on each request, which also covers a bot's first choice, when its array is
  // still empty.
  data.resize(points.size());
  return data;
}

std::span<AiDataPoint::PointData> AiDataGridController::ResetPointValues(AiController& ai) {
  const std::span<AiDataPoint::PointData> data = GetData(ai);
  for (AiDataPoint::PointData& point : data) point.Reset();
  return data;
}

// The enemies must all be valid, as they are dereferenced unchecked. Positions are gathered once
// here, so that the loop over the points does only distance work.
void AiDataGridController::UpdateEnemyAndGemValues(std::span<AiDataPoint::PointData> data, const AiController& ai,
                                                   const Characters& enemies) {
  enemyPositions.clear();
  carrierPositions.clear();
  for (const Ref<GameCharacter>& enemy : enemies) {
    if (enemy->CanTargeted()) enemyPositions.push_back(enemy->GetTransform().Position());
  }
  gemPositions.clear();
  for (const NetworkGem* gem : GameCore::Current().gameplayManager->activeGems) {
    if (gem) gemPositions.push_back(gem->GetTransform().Position());
  }
  // Unlike the list above, this one also takes carriers that cannot be targeted at the moment.
  for (const Ref<GameCharacter>& enemy : enemies) {
    const PlayerController* player = enemy->GetComponent<PlayerController>();
    if (player && player->GemCount > 0) carrierPositions.push_back(enemy->GetTransform().Position());
  }

  auto pointData = data.begin();
  for (const auto& [key, point] : points) {
    const Vec3 position = point->GetTransform().Position();
    AiDataPoint::SetEnemyValue(*pointData, position, ai.aiEnemyInfo, enemyPositions);
    // The iterator moves on here, once for each point, which keeps the scores in step with the
    // points.
    point->SetGemValue(*pointData++, position, ai.gemInfo, gemPositions, carrierPositions);
  }
}

void AiDataGridController::UpdateZoneValues(std::span<AiDataPoint::PointData> data, const GameCharacter& owner,
                                            const AiZonePointInfo& info) {
  // Only the points inside zones are visited; the others keep what the reset gave them.
  for (const size_t zonePoint : zonePoints) {
    (points.begin() + zonePoint)->second->SetZoneValue(data[zonePoint], owner, info);
  }
}

std::optional<Vec3> AiDataGridController::GetHighestValuePoint(std::span<AiDataPoint::PointData> data) {
  // The first bot's data are the ones shown.
  const std::vector<AiDataPoint::PointData>& shown = pointDataLookup.begin()->second;
  const AiDataPoint* best = nullptr;
  // Starting from the lowest float lets a point win even when all the sums are negative. The
  // comparison below is strict, so of the sums 5, 8 and 8 the second point is chosen.
  float bestValue = std::numeric_limits<float>::lowest();
  size_t index = 0;
  for (const auto& [key, point] : points) {
    AiDataPoint::PointData& pointData = data[index];
    // The sum is made before the display, so that the first bot's own choice shows fresh numbers;
    // during another bot's choice the text shows the first bot's latest ones.
    pointData.UpdateMoveValue();
    point->ShowDebugValue(shown[index++]);
    if (pointData.moveValue > bestValue) {
      best = point;
      bestValue = pointData.moveValue;
    }
  }
  return best ? std::optional(best->GetPointPos()) : std::nullopt;
}

// Can be repeated, as it is when several bots start: the list of indices is rebuilt each time. It
// needs the points to exist already, since the indices are positions in their iteration order.
void AiDataGridController::SetZonePoints(const std::vector<Ref<CapturableZone>>& zones) {
  zonePoints.clear();
  for (const Ref<CapturableZone>& zone : zones) {
    for (size_t index = 0; const auto& [key, point] : points) {
      const Vec3 offset = point->GetTransform().Position() - zone->GetTransform().Position();
      // A zone is a square along the axes, and its edge is outside. With a side of 6, a point
      // offset by 2.9 and -2.9 is in, and one offset by 3 is not.
      if (std::max(std::abs(offset.x), std::abs(offset.z)) < zone->sizeLength / 2) {
        point->zone = zone;
        point->isZonePoint = true;
        zonePoints.push_back(index);
      }
      ++index;
    }
  }
}

// Height is ignored, and the result keeps the order of the grid and not that of distance.
std::vector<AiDataPoint*> AiDataGridController::GetDataPointsInRange(Vec3 center, float radius) const {
  std::vector<AiDataPoint*> inRange;
  for (const auto& [key, point] : points) {
    if (Vector3Helper::IsWithinDistanceIgnoreY(center, point->GetTransform().Position(), radius)) {
      inRange.push_back(point);
    }
  }
  return inRange;
}

}  // namespace tovake::Entity::Ai
