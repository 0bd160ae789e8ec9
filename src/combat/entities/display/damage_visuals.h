// How a hit looks: its effect, and the number that floats up from it.
#pragma once

#include <map>

#include "combat/entities/combat_types.h"
#include "framework/core/base/value_providers.h"
#include "platform/data/dictionary.h"
#include "platform/math/curve.h"
#include "platform/scene/game_object.h"

namespace tovake {

class PrefabSpawner;
class ScreenLabelPlacement;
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
  void FitFootprint(float fontSize, float scattered);

  Vec3 defaultNumTextLocalPos;
  Ref<ScreenLabelPlacement> placement;  // that keeps it clear of the other labels over the arena, if any
  Vec2 defaultFootprint;
};

class ClearDamageNumbersOnDisable : public Component {
 private:
  void OnDisable() override;
};

}  // namespace tovake
