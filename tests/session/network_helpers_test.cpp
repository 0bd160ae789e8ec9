/*
 * Tests the small networked components, each on a template written in place and spawned by a
 * runner in a single application. The fixture starts the runner and gives it a frame; a test then
 * spawns, lets frames pass and looks at the component or its transform.
 */
#include "session/network_helpers.h"

#include "support/engine/test_app.h"

namespace tovake {
namespace {

class NetworkHelpersTest : public EngineTest {
 protected:
  NetworkHelpersTest() {
    GameObject& session = GameObject::Create("Session");
    runner = session.AddComponent<NetworkRunner>();
    runner->StartGame({.objectPool = session.AddComponent<NetworkObjectPool>()}, [](bool, ShutdownReason) {});
    app.RunFrames(1);
  }

  // Each template goes to the same path, so an empty text spawns the previous one again, which is
  // how a pooled object comes to be reused. The search includes inactive children, since an effect
  // may start hidden.
  template <class T>
  Ref<T> Spawn(const std::string& yaml, const SpawnArgs& args = {}) {
    if (!yaml.empty()) app.AddFile("templates/helper", yaml);
    return runner->Spawn(*LoadAsset<GameObject>("templates/helper"), args)->template GetComponentInChildren<T>(true);
  }

  GameObject& AddTarget(float x) {
    return app.Spawn(
        fmt::format("{{layer: Character, position: [{}, 0, 0], components: {{SphereCollider: {{}}}}}}", x));
  }

  Ref<NetworkRunner> runner;
};

TEST_F(NetworkHelpersTest, AnEffectShowsItselfWhenPlayedAndAOneShotDespawns) {
  const auto effect = Spawn<NetworkEffect>(R"(
    components: {NetworkObject: {}, NetworkEffectOneShot: {despawnDelay: 1}}
    children: {Flash: {active: false, components: {NetworkEffect: {}}}})");
  app.RunFor(0.5);
  EXPECT_FALSE(effect->GetGameObject().IsActiveSelf());
  effect->Play();
  app.RunFor(0.4);
  EXPECT_TRUE(effect->GetGameObject().IsActiveSelf());
  // The delay of 1 counts from the spawn and not from Play: 0.5 + 0.4 + 0.2 makes 1.1 seconds, of
  // which only 0.6 came after Play.
  app.RunFor(0.2);
  EXPECT_FALSE(effect);
}

TEST_F(NetworkHelpersTest, APlatformTurnsAtEachEnd) {
  const auto platform = Spawn<NetworkAutoMove>(R"(
    components: {NetworkObject: {}, NetworkAutoMove: {startPoint: A, endPoint: B, speed: 1}}
    children: {A: {}, B: {position: [6, 0, 0]}})");
  // The ends are 6 apart and the platform is at the far one after a second, so a speed of 1 means
  // one crossing per second, not one unit.
  for (const float x : {3, 6, 3, 0, 3}) {
    app.RunFor(0.5);
    EXPECT_NEAR(platform->GetTransform().Position().x, x, 0.5);
  }
}

TEST_F(NetworkHelpersTest, APooledTriggerScalesFromItsDesignedRadiusEachTime) {
  const SpawnArgs doubled{.onBeforeSpawned = [](NetworkRunner&, NetworkObject& object) {
    object.GetComponent<NetworkScaleSync>()->Initialize(Vec3(2));
  }};
  const auto trigger = Spawn<NetworkTrigger>(R"(
    components:
      NetworkObject: {pooled: true}
      NetworkScaleSync: {}
      NetworkTrigger: {detectionRadius: 1, targetLayer: Character, despawnOnTrigger: true})",
                                             doubled);
  // The doubled radius is 2, and the target's own collider adds enough to be met at 2.4 but not at
  // 2.6. Had the reused trigger doubled its last radius again, to 4, it would fire at 2.6 as well.
  GameObject& target = AddTarget(2.4f);
  app.RunFrames(2);
  EXPECT_FALSE(trigger->IsSpawned());

  target.GetTransform().SetPosition({2.6f, 0, 0});
  // Equality shows that the pool gave back the same instance, without which the radius check
  // proves nothing about reuse.
  ASSERT_EQ(Spawn<NetworkTrigger>("", doubled), trigger);
  app.RunFrames(2);
  EXPECT_TRUE(trigger->IsSpawned());
  EXPECT_EQ(trigger->GetTransform().LocalScale(), Vec3(2));
}

TEST_F(NetworkHelpersTest, ADetectorKeepsItsTargetUntilNothingIsInRange) {
  const auto detector = Spawn<NetworkTargetDetector>(
      "components: {NetworkObject: {}, NetworkTargetDetector: {detectionRadius: 5, targetLayer: Character}}");
  GameObject& first = AddTarget(2);
  GameObject& second = AddTarget(4);
  app.RunFrames(2);
  EXPECT_EQ(detector->target(), &first.GetTransform());
  // The second target, at 4, is within the radius of 5, so the detector has something to switch to
  // and still must not.
  first.SetActive(false);
  app.RunFor(2);
  EXPECT_EQ(detector->target(), &first.GetTransform());
  second.SetActive(false);
  app.RunFrames(1);
  EXPECT_EQ(detector->target(), nullptr);
}

}  // namespace
}  // namespace tovake
