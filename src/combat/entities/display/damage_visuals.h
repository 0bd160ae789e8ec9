// How a hit looks: its effect, and the number that floats up from it.
#pragma once

#include <array>
#include <map>

#include "combat/entities/combat_types.h"
#include "framework/core/base/value_providers.h"
#include "platform/data/dictionary.h"
#include "platform/math/curve.h"
#include "platform/scene/game_object.h"

namespace tovake {

class PrefabSpawner;
class Text;

struct AbilityDamageVisualInfo {
  static void Describe(Type<AbilityDamageVisualInfo>& type);

  bool spawnHitFx = false;
  std::string hitFxPathName;  // a resource
  Vec3 hitFxPositionOffset;
};

class GameCombatVisualManager : public Component {
 public:
  static void Describe(Type<GameCombatVisualManager>& type);

  void OnEntityTakenDamage(const EntityDamageVisualInfo& damageInfo);

  float hitFxMoveTowardCameraDistance = 0;  // so that the effect is drawn in front of the body
  Ref<PrefabSpawner> hitFxSpawner;
  Dictionary<std::string, AbilityDamageVisualInfo> damageVisualLookup;  // by ability id

 private:
  std::map<std::string, Ref<GameObject>, std::less<>> cacheHitFxPrefabLookup;
};

// A number or short message that pops up, waits, and then rises and fades.
class DamageNumberDisplay : public Component {
 public:
  static void Describe(Type<DamageNumberDisplay>& type);

  void Show(int damage);
  void ShowMessage(const std::string& msg);

  Ref<Text> numberText;
  std::string prefix;
  std::string postfix;
  FloatMapper fontSizeByDamageMapper;
  float fontSizeFloating = 0.1f;
  Curve popCurve = Curve::Linear({{0, 0}, {1, 1}});
  float popDuration = 0.3f;
  float fadeOutDelay = 1.5f;
  float fadeOutDuration = 0.5f;
  float moveUpDistance = 0.15f;
  float moveUpDuration = 0.5f;
  float moveUpDelay = 1.5f;
  float minRandomLocalOffsetX = -0.4f;
  float maxRandomLocalOffsetX = 0.4f;
  float minRandomLocalOffsetY = -0.2f;
  float maxRandomLocalOffsetY = 0.2f;

 private:
  void OnCreate() override;
  void OnEnable() override;
  void Pop(const std::string& text, float fontSize, bool isNumber);

  Vec3 defaultNumTextLocalPos;
};

// Sits beside the numbers of one hero and keeps those that pop up at nearly the same time apart: each new one takes a
// free column, or else the column whose last number is oldest, and the numbers still young there move up a line.
class DamageNumberLayout : public Component {
 public:
  static void Describe(Type<DamageNumberLayout>& type);

  // Where a new number goes across, relative to its usual place; one that may not go aside takes the first column.
  float Place(DamageNumberDisplay& number, bool mayGoAside);

  std::vector<float> columns = {0};  // in order of preference
  float lineHeight = 22;
  float holdTime = 0.4f;  // how long a number counts as young
  float liftDuration = 0.08f;

 private:
  struct Placed {
    Ref<DamageNumberDisplay> number;
    size_t column = 0;
    float lift = 0;
    float youngUntil = 0;
  };
  static constexpr size_t kMostPlaced = 12;

  void OnDisable() override;
  bool IsYoung(const Placed& placed, float now) const;

  std::array<Placed, kMostPlaced> placed;
  size_t nextSlot = 0;
};

class ClearDamageNumbersOnDisable : public Component {
 private:
  void OnDisable() override;
};

}  // namespace tovake
