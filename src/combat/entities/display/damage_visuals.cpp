/*
 * Spawns the effect of a hit and animates the numbers and messages that pop up. Hit effects are
 * looked up by ability id, loaded on the first hit that needs them and then served from a pool. A
 * number display is reused as well: OnCreate records its resting state, OnEnable restores it, and
 * Show or ShowMessage starts the tweens through Pop. Pop relies on that reset, so a display has to
 * be enabled afresh before each use.
 */
#include "combat/entities/display/damage_visuals.h"

#include <limits>

#include "framework/core/pooling/object_pool.h"
#include "framework/core/pooling/prefab_spawner.h"
#include "framework/ui/widgets/layout_components.h"
#include "platform/animation/tween.h"
#include "platform/data/describe.h"
#include "platform/graphics/camera.h"
#include "platform/ui/text.h"

namespace tovake {
namespace {

// The largest shift of a hit effect along x and along y, either way, so that repeated hits on one
// spot do not coincide.
constexpr float kHitJitter = 0.2f;

AppLocal<Random> scatter;

}  // namespace

void AbilityDamageVisualInfo::Describe(Type<AbilityDamageVisualInfo>& type) {
  type.FIELD(spawnHitFx).FIELD(hitFxPathName).FIELD(hitFxPositionOffset);
}

void GameCombatVisualManager::Describe(Type<GameCombatVisualManager>& type) {
  type.Extends<Component>().FIELD(hitFxMoveTowardCameraDistance).FIELD(hitFxSpawner).FIELD(damageVisualLookup);
}
REGISTER_TYPE(GameCombatVisualManager);

void GameCombatVisualManager::OnEntityTakenDamage(const EntityDamageVisualInfo& damageInfo) {
  const std::string_view abilityId = damageInfo.AbilityId(App().Get<AbilityIdTable>());
  const AbilityDamageVisualInfo* visual = damageVisualLookup.Find(abilityId);
  const Camera* camera = Camera::Main();
  // An ability without an entry, one with its effect turned off, or a scene without a main camera
  // spawns nothing.
  if (!visual || !visual->spawnHitFx || !camera) return;

  // The prefab is loaded and its pool created once per ability id; later hits find it here.
  auto cached = cacheHitFxPrefabLookup.find(abilityId);
  if (cached == cacheHitFxPrefabLookup.end()) {
    cached = cacheHitFxPrefabLookup.emplace(abilityId, Resources::Load<GameObject>(visual->hitFxPathName)).first;
    ObjectPool::CreatePool(cached->second);
  }
  // One spawner serves all abilities, so the prefab has to be set before each spawn.
  hitFxSpawner->prefab = cached->second;

  const Vec3 jitter{scatter->Range(-kHitJitter, kHitJitter), scatter->Range(-kHitJitter, kHitJitter), 0};
  // The camera looks along its forward axis, so the negative of it leads back to the camera.
  const Vec3 towardCamera = -camera->GetTransform().Forward() * hitFxMoveTowardCameraDistance;
  hitFxSpawner->Spawn(damageInfo.hitPosition + jitter + visual->hitFxPositionOffset + towardCamera, Quat());
}

void DamageNumberDisplay::Describe(Type<DamageNumberDisplay>& type) {
  type.Extends<Component>().FIELD(numberText).FIELD(prefix).FIELD(postfix).FIELD(fontSizeByDamageMapper);
  type.FIELD(fontSizeFloating).FIELD(popCurve).FIELD(popDuration).FIELD(fadeOutDelay).FIELD(fadeOutDuration);
  type.FIELD(moveUpDistance).FIELD(moveUpDuration).FIELD(moveUpDelay).FIELD(minRandomLocalOffsetX);
  type.FIELD(maxRandomLocalOffsetX).FIELD(minRandomLocalOffsetY).FIELD(maxRandomLocalOffsetY);
}
REGISTER_TYPE(DamageNumberDisplay);

// Taken before any Pop has moved the text or widened the footprint, as both would otherwise be
// lost as a reference.
void DamageNumberDisplay::OnCreate() {
  defaultNumTextLocalPos = numberText->GetTransform().LocalPosition();
  if ((placement = numberText->GetComponentInParent<ScreenLabelPlacement>())) defaultFootprint = placement->footprint;
}

// A recycled display comes back faded, moved and perhaps with tweens still running. These are
// stopped first, or they would go on changing the values restored below.
void DamageNumberDisplay::OnEnable() {
  KillTweens(GetTransform());
  KillTweens(*numberText);
  KillTweens(numberText->GetTransform());
  numberText->color.a = 1;
  numberText->GetTransform().SetLocalPosition(defaultNumTextLocalPos);
}

// The size varies in proportion: a mapped size of 10 with fontSizeFloating at 0.1 ends between 9
// and 11.
void DamageNumberDisplay::Show(int damage) {
  const float size = fontSizeByDamageMapper.GetMappedValue(static_cast<float>(damage));
  Pop(fmt::format("{}{}{}", prefix, damage, postfix), size * (1 + scatter->Range(-fontSizeFloating, fontSizeFloating)),
      true);
}

void DamageNumberDisplay::ShowMessage(const std::string& msg) {
  Pop(msg, fontSizeByDamageMapper.maxTargetValue, false);
}

// A message is wider than a number, so it keeps to the middle and is not scattered.
void DamageNumberDisplay::Pop(const std::string& text, float fontSize, bool isNumber) {
  numberText->text = text;
  numberText->size = 0.01f;
  TweenField(*numberText, &Text::size, fontSize, popDuration).SetEase(popCurve);

  Transform& transform = numberText->GetTransform();
  Vec3 offset;
  if (isNumber) {
    offset = {scatter->Range(minRandomLocalOffsetX, maxRandomLocalOffsetX),
              scatter->Range(minRandomLocalOffsetY, maxRandomLocalOffsetY), 0};
  }
  // Added to the current position, which is the resting one only because OnEnable put it back.
  transform.SetLocalPosition(transform.LocalPosition() + offset);
  FitFootprint(fontSize, offset.x);
  // Both delays count from the pop. With the defaults the text has grown by 0.3 s, stands until
  // 1.5 s, then rises and fades together until 2 s.
  TweenLocalMoveY(transform, offset.y + moveUpDistance, moveUpDuration).SetDelay(moveUpDelay);
  TweenAlpha(*numberText, &Text::color, 0, fadeOutDuration).SetDelay(fadeOutDelay);
}

// A long number, such as a critical hit of four digits, is wider than the room its template keeps on the screen: its
// room grows to hold it as it will stand once popped, scattered aside, so that no neighbour covers its digits.
void DamageNumberDisplay::FitFootprint(float fontSize, float scattered) {
  if (!placement) return;
  // Pop has just set the size close to zero, so the final size is put in for measuring and this
  // one restored for the tween to start from.
  const float popping = numberText->size;
  numberText->size = fontSize;
  constexpr float kUnbounded = std::numeric_limits<float>::max();
  // The shift counts twice because the room grows evenly to both sides. Text 1.2 wide, shifted by
  // 0.3, reaches 0.9 from the middle and needs 1.8.
  const float width = numberText->Measure({kUnbounded, kUnbounded}).x + 2 * std::abs(scattered);
  numberText->size = popping;
  // Compared with the template's width, not the last one, so a short number after a long one gets
  // the smaller room back.
  placement->footprint.x = std::max(defaultFootprint.x, width);
}

REGISTER_TYPE(ClearDamageNumbersOnDisable);

// Returns the numbers below this object to the pool when it is switched off, instead of leaving
// them stopped halfway through their animation.
void ClearDamageNumbersOnDisable::OnDisable() {
  for (DamageNumberDisplay* number : GetComponentsInChildren<DamageNumberDisplay>(true)) {
    ObjectPool::Recycle(number->GetGameObject());
  }
}

}  // namespace tovake
