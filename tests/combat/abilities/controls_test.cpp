/*
 * Plays a DragonGirl through a Duel's touch controls, and once by keyboard and mouse, then checks
 * both the hits the host records and what the client's HUD shows. The fixture builds a new Duel
 * for each test, so nothing carries over. Place, SetStat and Hit already wait for the client,
 * which is why expectations can follow them directly, while a press needs a RunFor first.
 */
#include "combat/abilities/duel.h"
#include "combat/abilities/hud/ability_slot_ui.h"
#include "combat/abilities/hud/aiming.h"
#include "combat/entities/heroes/player_input.h"
#include "combat/entities/targeting.h"
#include "framework/core/input/touch_controls.h"
#include "platform/graphics/camera.h"
#include "platform/ui/image.h"

namespace tovake {
namespace {

using Slot = Duel::Slot;

class Controls : public testing::Test {
 protected:
  // Counts an element as shown when the driver can find it, so a wrong path looks the same as a
  // hidden element. That is why most paths are expected in both states.
  bool IsShown(std::string_view name) { return duel.ui.Find(name) != nullptr; }
  Transform& Indicator() {
    return duel.OnClient(Duel::kHero).GetComponentInChildren<AimableAbility>()->aimingIndicator->GetTransform();
  }

  Duel duel{GameCharacterId::DragonGirl};
};

// The enemy 2 away is nearer than the one 5.5 ahead, so an automatic aim would pick the wrong
// victim. The diagonal drag has to come out as straight ahead in the world.
TEST_F(Controls, ADraggedShotGoesWhereTheIndicatorPointsAndNotAtTheNearestEnemy) {
  duel.Place(Duel::kEnemy, {-2, 0, 0});
  duel.Place(Duel::kOtherEnemy, {0, 0, 5.5f});
  duel.ui.Hold("Controls/Normal");
  duel.ui.Move({60, 60});
  duel.RunFor(0.3);
  EXPECT_TRUE(Indicator().GetGameObject().IsActiveInHierarchy());
  EXPECT_LT(Angle(Indicator().Forward(), kForward), 1);
  duel.ui.Release();
  duel.RunFor(1);
  EXPECT_FALSE(Indicator().GetGameObject().IsActiveInHierarchy());
  EXPECT_TRUE(duel.hitsTaken[Duel::kEnemy].empty());
  EXPECT_EQ(duel.hitsTaken[Duel::kOtherEnemy].size(), 1);
}

TEST_F(Controls, ADesktopPlayerWalksOneWayAndShootsAtTheCursor) {
  duel.Place(Duel::kEnemy, {-2, 0, -2});
  duel.Place(Duel::kOtherEnemy, {-1, 0, 5});
  duel.ui.SetKey(KeyCode::W, true);
  duel.RunFor(0.2);
  // The projection runs inside the client, so that the camera and the enemy's position are both
  // the client's own.
  const Vec2 cursor = duel.match.Client(0).In([&] {
    return Vec2(Camera::Main()->WorldToScreenPoint(duel.OnClient(Duel::kOtherEnemy).GetTransform().Position()));
  });
  duel.ui.Send({.kind = InputEvent::Kind::PointerDown, .pointerId = kMousePointerId, .position = cursor});
  duel.ui.Send({.kind = InputEvent::Kind::PointerUp, .pointerId = kMousePointerId, .position = cursor});
  duel.RunFor(0.8);
  EXPECT_GT(Distance(duel.OnHost(Duel::kHero).GetTransform().Position(), Duel::kHome), 4);
  EXPECT_EQ(duel.hitsTaken[Duel::kOtherEnemy].size(), 1);
  EXPECT_TRUE(duel.hitsTaken[Duel::kEnemy].empty()) << "the nearer enemy, whom an automatic aim would have hit";
}

// Down and up come with no frame between them, so a button that only reported its present state
// would show nothing at the next poll.
TEST_F(Controls, ATapBetweenTwoPollsIsNotLost) {
  duel.Place(Duel::kEnemy, {0, 0, 3});
  duel.match.Client(0).In([&] {
    auto& button = *duel.ui.Find("Controls/Normal")->GetComponent<UIVirtualButton>();
    button.OnPointerDown({});
    button.OnPointerUp({});
  });
  duel.RunFor(1);
  EXPECT_EQ(duel.hitsTaken[Duel::kEnemy].size(), 1);
}

TEST_F(Controls, ASlotShowsItsShortenedCooldownAndALackOfEnergy) {
  const Image& sweep = *duel.ui.Find("Controls/Skill")->GetComponent<AbilityActionUI>()->cooldownFilledImage;
  duel.SetStat(Duel::kHero, EntityStatType::CooldownMultiplier, 0.5f);
  duel.Use(Slot::Skill);
  duel.RunFor(1.75);
  // Half the sweep after 1.75 s means a shortened cooldown of about 3.5 s. The further 2 s below
  // bring the total to 3.75 s, just past its end.
  EXPECT_NEAR(sweep.fillAmount, 0.5f, 0.03f);
  EXPECT_THAT(duel.ui.TextOf("Controls/Skill/Countdown"), testing::MatchesRegex("1\\.[678]"));
  duel.RunFor(2);
  EXPECT_FALSE(IsShown("Controls/Skill/Countdown"));
  EXPECT_FALSE(IsShown("Controls/Skill/NoEnergy"));
  duel.SetStat(Duel::kHero, EntityStatType::Mp, 0);
  EXPECT_TRUE(IsShown("Controls/Skill/NoEnergy"));
}

TEST_F(Controls, TheUltimateIsLitOnlyWhileItsChargeIsFull) {
  EXPECT_FALSE(IsShown("Controls/Ultimate/Lit"));
  duel.SetStat(Duel::kHero, EntityStatType::UltimateCharge, 1000);
  EXPECT_TRUE(IsShown("Controls/Ultimate/Lit"));
  EXPECT_FALSE(IsShown("Controls/Ultimate/Percent"));
  duel.SetStat(Duel::kHero, EntityStatType::UltimateCharge, 400);
  EXPECT_FALSE(IsShown("Controls/Ultimate/Lit"));
  EXPECT_TRUE(IsShown("Controls/Ultimate/Percent")) << "spent, the charge counts up again";
  // The charge may rise a little during the wait inside SetStat, hence 40 or 41.
  EXPECT_THAT(duel.ui.TextOf("Controls/Ultimate/Percent"), testing::MatchesRegex("4[01] ?%"));
}

TEST_F(Controls, TheCrosshairFollowsTheTargetAndHidesWithoutOne) {
  const Transform& crosshair = *duel.OnClient(Duel::kHero).targetingController->crosshairController->crosshairTransform;
  duel.Place(Duel::kEnemy, {2, 0, 3});
  EXPECT_TRUE(crosshair.GetGameObject().IsActiveInHierarchy());
  EXPECT_LT(Distance(crosshair.Position(), Duel::kHome + Vec3(2, 0, 3)), 0.01f);
  duel.Hit(Duel::kHero, Duel::kEnemy, 9999);
  EXPECT_FALSE(crosshair.GetGameObject().IsActiveInHierarchy());
}

}  // namespace
}  // namespace tovake
