/*
 * Checks what a player sees around a fight: the camera of each side, camera shake and sun dimming,
 * and small display components that hide, shrink, stop or turn objects. The camera cases run a
 * whole match and look at it from inside a client's or the server's application. The SceneEffects
 * cases need no match: they spawn an object from a text template in a bare engine app and step
 * time to just before and just after a configured delay or limit.
 */
#include "combat/entities/display/camera_manager.h"

#include "combat/entities/display/scene_effects.h"
#include "combat/entities/heroes/player_controller.h"
#include "platform/graphics/particle_system.h"
#include "support/game/test_match.h"

namespace tovake {
namespace {

Vec3 CameraPosition() { return Camera::Main()->GetTransform().Position(); }

TEST(MatchCamera, EachTeamWatchesItsHeroFromItsOwnSideAndTheServerFromNeither) {
  TestMatch match({.clients = 2, .botsPlay = false});
  match.StartRound();
  match.RunFor(1);
  // The two yaws are 180 degrees apart, so the teams look at the arena from opposite sides.
  // DeltaAngle wraps, so a reading of 315 agrees with -45. The hero has to be near 0.5, 0.5, the
  // middle of the viewport.
  for (const auto& [client, yaw] : {std::pair(0, -45), std::pair(1, 135)}) {
    match.Client(client).In([&, client = client, yaw = yaw] {
      const Camera& camera = *Camera::Main();
      EXPECT_NEAR(DeltaAngle(EulerAngles(camera.GetTransform().Rotation()).y, yaw), 0, 0.1f);
      const Vec3 hero = camera.WorldToViewportPoint(match.Client(client).LocalSeat()->GetTransform().Position());
      EXPECT_LT(Distance(Vec2(hero), Vec2(0.5f)), 0.06f);
    });
  }
  match.Server().In([] {
    const CameraManager& manager = *FindObjectOfType<CameraManager>();
    EXPECT_EQ(FindObjectsOfType<VirtualCamera>(), std::vector{manager.serverCam.Get()});
    EXPECT_EQ(manager.GetTeamCamTransform(0), nullptr);
  });
}

TEST(MatchCamera, OnlyNearbyEffectsShakeItOrDimTheSun) {
  TestMatch match({.botsPlay = false});
  match.StartRound();
  match.RunFor(2);
  const RigPeer& client = match.Client(0);
  const Application::Scope scope(*client.app);
  // Sets off one blast at an offset from the own hero and returns how far the camera moved in the
  // next frame. The object is spawned inactive because its shaker fires on enabling: it must first
  // be in place, and the camera's position noted.
  const auto blastAt = [&](Vec3 offset) {
    GameObject& blast = TestMatch::AppOf(client).Spawn(R"(
      active: false
      components: {ImpulseSource: {}, CameraShaker: {impulseSource: .}, ShakeCameraOnEnable: {shaker: .},
                   GlobalEffectInvoker: {}})");
    blast.GetTransform().SetPosition(client.LocalSeat()->GetTransform().Position() + offset);
    const Vec3 before = CameraPosition();
    blast.SetActive(true);
    blast.GetComponent<GlobalEffectInvoker>()->SetTweenLightIntensity();
    match.RunFrame();
    return Distance(before, CameraPosition());
  };
  const Light& sun = *FindObjectOfType<Light>();

  // The offsets bracket two limits. At 10.1 nothing happens, at 6.1 the sun dims but the camera
  // keeps still, and at 5.9 it shakes. The last blast also lies 20 below, almost 21 away in a
  // straight line, so height does not count.
  EXPECT_LT(blastAt({10.1f, 0, 0}), 0.001f);
  match.RunFor(0.6);
  EXPECT_EQ(sun.intensity, 1);
  EXPECT_LT(blastAt({6.1f, 0, 0}), 0.001f);
  match.RunFor(0.6);
  EXPECT_EQ(sun.intensity, 0.4f);
  // This one is made while the sun is dim, and still brings it all the way back.
  EXPECT_GT(blastAt({5.9f, -20, 0}), 0.02f);
  match.RunFor(2.6);
  EXPECT_EQ(sun.intensity, 1);
}

using SceneEffects = EngineTest;

TEST_F(SceneEffects, ActivatorWaitsCanBeCalledOffAndShrinksBeforeHiding) {
  auto& activator = *app.Spawn(R"(
    components:
      AbilityObjectActivator:
        {defaultObj: Ring, stickOnGround: true, activateDelay: 1, scaleOnDeactivation: true, deactivationScaler: .}
      AutoScale: {target: Ring, duration: 0.3, startScale: 1, endScale: 0}
    children: {Ring: {active: false, position: [2, 5, 3]}})")
                         .GetComponent<AbilityObjectActivator>();
  const GameObject& ring = *activator.Obj();
  // Called off after 0.5 of the 1 second wait. The further second passes the moment when the ring
  // would have appeared.
  activator.Activate();
  app.RunFor(0.5);
  activator.Deactivate();
  app.RunFor(1);
  EXPECT_FALSE(ring.IsActiveSelf());

  activator.Activate();
  app.RunFor(1.1);
  // The ring starts at height 5 and is set down just above the ground, with x and z kept.
  EXPECT_EQ(ring.GetTransform().Position(), Vec3(2, 0.02f, 3));
  activator.Deactivate();
  // The shrinking takes 0.3 seconds, so the ring is still there after 0.2 and hidden after 0.4.
  app.RunFor(0.2);
  EXPECT_TRUE(ring.IsActiveSelf());
  app.RunFor(0.2);
  EXPECT_FALSE(ring.IsActiveSelf());
}

TEST_F(SceneEffects, TurnsCountOnlyFromWhereTheObjectSettled) {
  GameObject& object = app.Spawn("components: {DisableOnRotation: {maxAngleAllowed: 30}}");
  // The yaw of 90 is set before the first frame runs, so it is the starting point and not a turn.
  // From there 119 is 29 degrees, within the 30 allowed, and 121 is 31. The last step alone is
  // just 2 degrees, so measuring from the previous frame would miss it.
  for (const auto& [yaw, staysOn] : {std::pair(90, true), std::pair(119, true), std::pair(121, false)}) {
    object.GetTransform().SetRotation(Euler(0, yaw, 0));
    app.RunFor(0.2);
    EXPECT_EQ(object.IsActiveSelf(), staysOn) << yaw;
  }
}

TEST_F(SceneEffects, AStopperEndsTheEmissionBelowItAfterEachEnabling) {
  GameObject& object = app.Spawn(R"(
    components: {ParticlesStopper: {delay: 1}}
    children: {Smoke: {components: {ParticleSystem: {sprite: art/particles/puff, looping: true}}}})");
  ParticleSystem& smoke = *object.GetComponentInChildren<ParticleSystem>();
  // The second pass shows that the one-second delay starts anew when the object is enabled again.
  for (int use = 0; use < 2; ++use) {
    object.SetActive(true);
    app.RunFor(0.9);
    EXPECT_TRUE(smoke.IsEmitting());
    app.RunFor(0.2);
    EXPECT_FALSE(smoke.IsEmitting());
    object.SetActive(false);
  }
}

TEST_F(SceneEffects, AProjectilesBodyHidesOnContactAndIsBackForItsNextUse) {
  app.Spawn("{position: [0, 0, 5], components: {SphereCollider: {}}}");
  GameObject& shot = app.Spawn(R"(
    components: {SphereCollider: {isTrigger: true}, ProjectMainObjController: {main: Body}}
    children: {Body: {}})");
  const GameObject& body = shot.GetTransform().GetChild(0).GetGameObject();
  app.RunFor(0.1);
  EXPECT_TRUE(body.IsActiveSelf());
  shot.GetTransform().SetPosition({0, 0, 5});
  app.RunFor(0.1);
  EXPECT_FALSE(body.IsActiveSelf());
  // Disabling the shot switches the body's own flag back on, ready for reuse. IsActiveSelf reads
  // that flag and ignores the inactive parent.
  shot.SetActive(false);
  EXPECT_TRUE(body.IsActiveSelf());
}

TEST_F(SceneEffects, ATurretFacesTheNearestTargetAndStaysLevel) {
  app.Spawn("{layer: Character, position: [0, 0, 6], components: {SphereCollider: {}}}");
  // At about 3.6 away this is nearer than the other target at 6. It stands 2 higher, so a turret
  // that aimed straight at it would tilt by about 34 degrees and fail the check against kRight.
  app.Spawn("{layer: Character, position: [3, 2, 0], components: {SphereCollider: {}}}");
  const GameObject& turret = app.Spawn(R"(
    components:
      TargetDetector: {origin: ., targetLayers: Character, autoUpdate: false}
      FacingToTarget: {detector: ., autoUpdate: true})");
  app.RunFrames(2);
  EXPECT_LT(Angle(turret.GetTransform().Forward(), kRight), 0.1f);
}

}  // namespace
}  // namespace tovake
