#include "combat/entities/targeting.h"

#include "combat/entities/arena_test.h"
#include "platform/net/network_transform.h"

namespace tovake {
namespace {

// A client draws the others a little in the past, and aims at them where it draws them: the nearest target is the
// nearest on its screen, not the nearest where the host has them by now.
TEST_F(ArenaTest, AClientMeasuresATargetWhereItIsDrawn) {
  constexpr int kRunner = 4;
  constexpr int kStander = 5;
  for (const int seat : {1, 2, 3, 6}) Put(seat, {seat * 4.0f - 12, 0, 30});
  Put(kStander, {6, 0, 0});
  for (float x = -8; x < 0; x += 0.2f) {
    Put(kRunner, {x, 0, 0});
    match.RunFrame();
  }

  const RigPeer& client = match.Client(0);
  const Transform& runner = Seen(kRunner).GetTransform();
  const float drawnX = runner.Position().x;
  const float hostX = client.In([&] { return NetworkTransform::SimulatedPositionOf(runner).x; });
  ASSERT_GT(hostX - drawnX, 0.2f) << "the runner is drawn behind where its host has it";

  // Halfway between the stander and the middle of the runner's two places, the stander is nearer than where the
  // runner is drawn, and farther than where it has run to.
  const float eyeX = (Place(Seen(kStander)).x + (drawnX + hostX) / 2) / 2;
  const Transform* nearest = client.In([&] {
    GameObject& eye = TestMatch::AppOf(client).Spawn(
        "{components: {TargetDetector: {origin: ., targetLayers: Character, targetRangeAngle: 180, "
        "targetDetectionRadius: 20, autoUpdate: false}}}");
    eye.GetTransform().SetPosition({eyeX, Place(Seen(kStander)).y, 0});
    TargetDetector& detector = *eye.GetComponent<TargetDetector>();
    detector.FindNearestTarget();
    return detector.NearestTarget();
  });
  ASSERT_TRUE(nearest);
  EXPECT_EQ(nearest->GetComponentInParent<GameCharacter>(), &Seen(kStander));
}

}  // namespace
}  // namespace tovake
