/*
 * Moves a character through a small yard and checks where it stops, what physics queries find and
 * which contacts a trigger reports. The fixture spawns the yard from text and keeps references to
 * its root, its walker and the physics system. Moves and queries are called directly and checked
 * without a frame between them; the contact test needs frames, or a call to UpdateContacts, before
 * the trigger reports.
 */
#include "platform/physics/physics.h"

#include "support/engine/test_app.h"

namespace tovake {
namespace {

// Writes enters and exits into one string, so that a repeated or misplaced report shows as well as
// an absent one.
class ContactRecorder : public Component, public TriggerListener {
 public:
  void OnTriggerEnter(Collider& other) override { record += "+" + other.GetName(); }
  void OnTriggerExit(Collider& other) override { record += "-" + other.GetName(); }

  std::string record;
};

// A floor, a thin wall whose near face is at x = 2, and a walker at the origin.
class Yard : public EngineTest {
 protected:
  // Velocity is in units per second, at 60 ticks a second. The added unit of downward speed
  // presses the walker onto the floor, which keeps isGrounded true while it walks.
  void Walk(Vec3 velocity, int ticks) {
    for (int i = 0; i < ticks; ++i) walker.Move((velocity - kUp) / 60.0f);
  }

  Transform& yard = app.Spawn(R"(
children:
  Floor: {layer: Ground, components: {BoxCollider: {center: [0, -0.5, 0], size: [40, 1, 40]}}}
  Wall: {layer: Obstacle, position: [2.05, 1, 0], components: {BoxCollider: {size: [0.1, 2, 20]}}}
  Zone: {position: [-5, 0, 0], components: {SphereCollider: {radius: 1, isTrigger: true, touches: Character}}}
  Walker: {layer: Character, components: {CharacterController: {center: [0, 1, 0]}}}
)")
                        .GetTransform();
  // Members are initialised in the order of declaration, so the yard has to stay above the
  // references taken from it.
  CharacterController& walker = *yard.GetComponentInChildren<CharacterController>();
  Transform& place = walker.GetTransform();
  Physics& physics = app.Get<Physics>();
};

TEST_F(Yard, ACharacterSlidesAlongAWallAndStaysOnTheFloor) {
  Walk({5, 0, 5}, 60);
  // The wall's face at x = 2 holds the walker's centre at 1.5, while a second at speed 5 along z
  // goes on unhindered to 5.
  EXPECT_LT(Distance(place.Position(), Vec3(1.5f, 0, 5)), 0.01f);
  EXPECT_TRUE(walker.isGrounded);
  walker.Move({0, 0.5f, 0});
  EXPECT_FALSE(walker.isGrounded);
}

TEST_F(Yard, NoSpeedTakesACharacterThroughAWall) {
  for (const float distance : {3.0f, 15.0f, 1e6f}) {
    // The wall is 0.1 thick, so even the shortest move, from 0 to 3, would end beyond it if only
    // the end point were tested.
    walker.Move({distance, 0, 0});
    EXPECT_NEAR(place.Position().x, 1.5f, 0.01f);
  }
}

TEST_F(Yard, ACharacterPlacedInAWallComesOutGently) {
  place.SetPosition({1.95f, 0, 0});
  Walk({}, 1);
  // The way out to 1.5 is 0.45 long, and the first tick may cover no more than 0.1 of it.
  EXPECT_GT(place.Position().x, 1.85f);
  Walk({}, 20);
  EXPECT_NEAR(place.Position().x, 1.5f, 0.01f);
}

TEST_F(Yard, QueriesSeeAMoveAtOnce) {
  std::array<Ref<Collider>, 2> found;
  const LayerMask characters = LayerMask::Named("Character");
  for (const float z : {8.0f, -8.0f}) {
    yard.SetPosition({0, 0, z});
    EXPECT_EQ(physics.OverlapSphere({0, 1, 0}, 1, found, characters), 0);
    // The turned box reaches 1.41 along z, so its corner comes to 0.39 from the walker's centre,
    // within the radius of 0.5. Unturned it would stop at 0.8 and find nothing.
    ASSERT_EQ(physics.OverlapBox({0, 1, z + 1.8f}, Vec3(1), Euler(0, 45, 0), found, characters), 1);
    EXPECT_EQ(found[0], &walker);
  }
  EXPECT_EQ(physics.OverlapSphere({}, 50, found, LayerMask::All()), 2) << "no more than fit";
  walker.SetEnabled(false);
  EXPECT_EQ(physics.OverlapSphere({}, 50, found, characters), 0);
}

TEST_F(Yard, QueriesSeeARootMovedAgainAfterItsPositionIsRead) {
  Transform& ball = app.Spawn("{layer: Character, components: {SphereCollider: {radius: 0.5}}}").GetTransform();
  std::array<Ref<Collider>, 1> found;
  const LayerMask characters = LayerMask::Named("Character");
  for (const float x : {10.0f, 20.0f, 30.0f}) {
    ball.SetPosition({x, 5, 0});
    ASSERT_EQ(ball.Position(), Vec3(x, 5, 0));
    ball.SetPosition({x, 9, 0});
    EXPECT_EQ(physics.OverlapSphere({x, 5, 0}, 0.1f, found, characters), 0) << x;
    EXPECT_EQ(physics.OverlapSphere({x, 9, 0}, 0.1f, found, characters), 1) << x;
  }
}

TEST_F(Yard, ACastGivesTheNearestSolidCollider) {
  // The line crosses the Zone before it reaches the walker, but a trigger does not stop a cast.
  const auto hit = physics.Linecast({-9, 0.5f, 0}, {9, 0.5f, 0}, LayerMask::All());
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &walker);
  EXPECT_LT(Distance(hit->point, Vec3(-0.5f, 0.5f, 0)), 0.01f);
  // The cast starts inside the walker, which is passed over; the wall is touched at 2 - 0.4 = 1.6.
  EXPECT_NEAR(physics.SphereCast({0, 1, 0}, 0.4f, kRight, 9, LayerMask::All()).value().distance, 1.6f, 0.01f);
}

TEST_F(Yard, ATriggerReportsEachEntryAndExitOnceAndOnlyWhenItsDriverSays) {
  const std::string& record = yard.Find("Zone")->GetGameObject().AddComponent<ContactRecorder>().record;
  place.SetPosition({-5, 0, 0});
  app.RunFor(0.2);
  walker.SetEnabled(false);
  app.RunFor(0.2);
  EXPECT_EQ(record, "+Walker-Walker");

  // With a driver set, frames no longer report contacts: the walker's return is noted when
  // UpdateContacts is called.
  physics.contactDriver = yard;
  walker.SetEnabled(true);
  app.RunFor(0.2);
  EXPECT_EQ(record, "+Walker-Walker");
  physics.UpdateContacts();
  EXPECT_EQ(record, "+Walker-Walker+Walker");
}

}  // namespace
}  // namespace tovake
