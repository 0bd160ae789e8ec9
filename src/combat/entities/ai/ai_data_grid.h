// Bots choose where to go by scoring a fixed grid of points; each bot has its own scores at every point.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "framework/core/base/singleton.h"
#include "framework/core/base/value_providers.h"
#include "platform/data/dictionary.h"
#include "platform/scene/layers.h"

namespace tovake {

class CapturableZone;
class GameCharacter;
class GridPlacer;
class Text;

namespace Entity::Ai {

class AiController;

// What draws a bot to enemies, zones and gems. Each mapper turns a distance into a multiple of the base value.
struct AiEnemyInfo {
  static void Describe(Type<AiEnemyInfo>& type);

  float baseValue = 0;
  float desiredRange = 0;
  FloatMapper closeDistanceMultiplierMapper;  // up to the desired range
  FloatMapper farDistanceMultiplierMapper;
};

struct AiZonePointInfo {
  static void Describe(Type<AiZonePointInfo>& type);

  float baseValue = 0;
  FloatMapper multiplierMapperByDistance;
};

struct AiGemInfo {
  static void Describe(Type<AiGemInfo>& type);

  float baseOnFloorValue = 0;
  float baseOnEnemyValue = 0;
  FloatMapper onFloorMultiplierMapperByDistance;
  FloatMapper onEnemyMultiplierMapperByDistance;
};

class AiDataPoint : public Component {
 public:
  // One bot's attraction to a point, made of what each kind of target adds.
  struct PointData {
    void UpdateMoveValue() { moveValue = enemyValue + zoneValue + gemValue; }
    void Reset() { *this = {}; }

    float enemyValue = 0;
    float zoneValue = 0;
    float gemValue = 0;
    float moveValue = 0;
  };

  static void Describe(Type<AiDataPoint>& type);

  // Where to walk for this point: a gem lying beside it, else somewhere near it.
  Vec3 GetPointPos() const;

  // Each writes one part of a bot's data, and takes the point's own position, which the grid reads once for all of
  // them.
  static void SetEnemyValue(PointData& data, Vec3 position, const AiEnemyInfo& info, std::span<const Vec3> enemies);
  void SetZoneValue(PointData& data, const GameCharacter& owner, const AiZonePointInfo& info) const;
  // Also notes the floor gem within reach, if any.
  void SetGemValue(PointData& data, Vec3 position, const AiGemInfo& info, std::span<const Vec3> floorGems,
                   std::span<const Vec3> carriers);
  void ShowDebugValue(const PointData& data);

  bool isZonePoint = false;
  Ref<CapturableZone> zone;
  bool shouldDisplayDebugValue = false;
  Ref<Text> debugValueText;
  PointData firstPointData;  // the first bot's, which the debug label shows

 private:
  std::optional<Vec3> nearFloorGemPos;
};

// Lives in the arena. It lays out `pointCount` anchors when its placer has none, and leaves out those inside walls.
class AiDataGridController : public Singleton<AiDataGridController> {
 public:
  using Characters = std::vector<Ref<GameCharacter>>;
  // Each bot's data at every point, in the order of `points`. Points are only ever added before the first retarget, so
  // each bot's list matches them one to one.
  using PointDataLookup = Dictionary<Ref<AiController>, std::vector<AiDataPoint::PointData>>;

  static void Describe(Type<AiDataGridController>& type);

  // Scores every point anew for one bot, and gives where to go: near the best point, where the earliest of equals
  // wins. None for an empty grid.
  std::optional<Vec3> ChoosePoint(AiController& ai, const GameCharacter& owner, const Characters& enemies);

  // A bot's data at every point, all zero the first time it asks.
  std::span<AiDataPoint::PointData> GetData(AiController& ai);
  void SetZonePoints(const std::vector<Ref<CapturableZone>>& zones);
  static Vec2Int GetCoordinate(Vec3 position) { return {RoundToInt(position.z), RoundToInt(position.x)}; }
  static float GetSqrDistance(Vec2Int a, Vec2Int b) { return SqrLength(Vec2(a - b)); }
  std::vector<AiDataPoint*> GetDataPointsInRange(Vec3 center, float radius) const;

  Ref<GridPlacer> gridPlacer;
  Ref<AiDataPoint> dataPointPrefab;
  int pointCount = 0;
  LayerMask blockedLayers;
  float clearance = 0.7f;  // between a point and anything on those layers

 private:
  void OnStart() override;
  bool IsBlocked(Vec3 position) const;

  // The steps of one retarget, in this order. Enemies and gems are scored in one walk over the points, which reads
  // each point's position once.
  std::span<AiDataPoint::PointData> ResetPointValues(AiController& ai);
  void UpdateEnemyAndGemValues(std::span<AiDataPoint::PointData> data, const AiController& ai,
                               const Characters& enemies);
  void UpdateZoneValues(std::span<AiDataPoint::PointData> data, const GameCharacter& owner,
                        const AiZonePointInfo& info);
  std::optional<Vec3> GetHighestValuePoint(std::span<AiDataPoint::PointData> data);

  Dictionary<Vec2Int, Ref<AiDataPoint>> points;
  std::vector<size_t> zonePoints;  // indices into `points`
  // Scratch lists of one retarget.
  std::vector<Vec3> enemyPositions;
  std::vector<Vec3> gemPositions;
  std::vector<Vec3> carrierPositions;
  PointDataLookup pointDataLookup;
};

}  // namespace Entity::Ai
}  // namespace tovake
