/*
 * Puppets are spawned from YAML text, driven by setting parameters, and checked by reading
 * positions and state names after app time has been run forward. Parameters steer the transitions,
 * the current states pick the clips, and the clips of all layers end in the local positions of the
 * puppet's children. A behaviour inside one state writes its counts back into parameters, which is
 * how the tests see what it did. The last test plays a single clip without a controller, with and
 * without anything being shown.
 */
#include "platform/animation/animator.h"

#include "platform/data/describe.h"
#include "support/engine/recording_graphics.h"
#include "support/engine/test_app.h"

namespace tovake {
namespace {

// The count belongs to the behaviour object, so it also tells whether two animators share one: a
// shared counter would give the second animator 3 instead of 1. On exit the number of entries so
// far is written, so "left" stays behind "entered" while a state is being visited.
class VisitCounter : public StateBehaviour {
  void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override { animator.SetInteger("entered", ++visits); }
  void OnStateExit(Animator& animator, const AnimatorStateInfo&) override { animator.SetInteger("left", visits); }

  int visits = 0;
};
REGISTER_TYPE(VisitCounter);

// Clip positions are offsets from where a child rests: Arm rests at [0, 1, 0], so Wave carries it
// towards [4, 1, 0]. Both layers move Arm but only the lower one moves Leg, which lets a test tell
// the layers apart. Run also has a track for a Tail that the puppet lacks, and must play all the
// same. Transitions without "from" can start in any state, even in the one they lead to.
constexpr const char* kPuppet = R"(
components:
  Animator:
    clips:
      Run: {loop: true, length: 1, tracks: {Arm: {position: {0: [0, 0, 2]}}, Leg: {position: {0: [0, 0, 2]}}, Tail: {}}}
    controller:
      parameters: {moving: {type: Bool}, wave: {type: Trigger}, entered: {type: Int}, left: {type: Int}}
      layers:
        - states: {Idle: {}, Run: {}}
          transitions: [{to: Run, when: {moving: 1}, duration: 1}, {to: Idle, when: {moving: 0}}]
        - states:
            None: {}
            Wave:
              clip: {tracks: {Arm: {position: {0: 0, 1: [4, 0, 0]}, ease: Linear}}}
              behaviours: [{type: VisitCounter}]
          transitions: [{to: Wave, when: {wave: 1}, duration: 0}, {from: Wave, to: None, exitTime: 1}]
children:
  Leg: {}
  Body: {children: {Arm: {position: [0, 1, 0]}}}
)";

using Animators = EngineTest;

TEST_F(Animators, FadeBetweenStatesAndLayOneLayerOverAnother) {
  RecordingGraphics::Install();
  Animator& animator = *app.Spawn(kPuppet).GetComponent<Animator>();
  const Transform& arm = *animator.GetTransform().Find("Body/Arm");
  const Transform& leg = *animator.GetTransform().Find("Leg");

  // Halfway through the fade of one second, Leg has half of Run's offset: 2 * 0.5 = 1.
  animator.SetBool("moving", true);
  app.RunFor(0.5);
  EXPECT_NEAR(leg.LocalPosition().z, 1, 0.05f);
  animator.SetTrigger("wave");
  app.RunFor(0.5);
  // Half a second into Wave, x is 4 * 0.5 = 2. That z is 0 and not Run's 2 shows that the upper
  // layer replaces the lower one for Arm, while Leg, which Wave does not touch, has finished its
  // fade.
  EXPECT_LT(Distance(arm.LocalPosition(), Vec3(2, 1, 0)), 0.1f);
  EXPECT_NEAR(leg.LocalPosition().z, 2, 0.05f);

  // This second takes Wave past its exit time, so the upper layer goes back to None and lets go of
  // Arm, which must return exactly to its rest.
  animator.SetBool("moving", false);
  app.RunFor(1);
  EXPECT_EQ(arm.LocalPosition(), Vec3(0, 1, 0));
  EXPECT_EQ(animator.GetCurrentStateInfo(1).name, "None");
}

TEST_F(Animators, RunTheirOwnBehavioursWithoutAScreen) {
  Animator& first = *app.Spawn(kPuppet).GetComponent<Animator>();
  Animator& second = Instantiate(first);
  // The three steps take 0.6 seconds, less than Wave's length of 1, so no exit comes from the exit
  // time. The second trigger on the first animator leaves Wave and enters it again: "left" becomes
  // 1, then "entered" becomes 2. Arm stays at rest because no graphics are installed, though
  // states and behaviours run.
  for (Animator* animator : {&first, &first, &second}) {
    animator->SetTrigger("wave");
    app.RunFor(0.2);
  }
  EXPECT_EQ(first.GetInteger("entered"), 2);
  EXPECT_EQ(first.GetInteger("left"), 1);
  EXPECT_EQ(second.GetInteger("entered"), 1);
  EXPECT_EQ(first.GetTransform().Find("Body/Arm")->LocalPosition(), Vec3(0, 1, 0));
}

// A layer looks for a transition again only once its state or a parameter has changed, whichever way it changed.
TEST_F(Animators, TakeATransitionAfterAnyChangeOfStateOrParameter) {
  Animator& animator = *app.Spawn(kPuppet).GetComponent<Animator>();
  // This gives the layer time to find no transition and stop looking, so that the write below has
  // to wake it.
  app.RunFor(0.2);
  animator.ParameterValues()[0] = 1;  // "moving", written in place as a replica writes it
  app.RunFor(0.1);
  EXPECT_EQ(animator.GetCurrentStateInfo(0).name, "Run");
  // Here only the state changes: "moving" is still 1, so the layer must leave Idle again without
  // any new parameter value.
  animator.Play("Idle");
  app.RunFor(0.1);
  EXPECT_EQ(animator.GetCurrentStateInfo(0).name, "Run");
  animator.SetBool("moving", false);
  app.RunFor(0.1);
  EXPECT_EQ(animator.GetCurrentStateInfo(0).name, "Idle");
}

TEST_F(Animators, RefuseATransitionToNoState) {
  app.ExpectError("no state 'Gone'");
  app.AddFile("broken", "{type: AnimatorController, layers: [{states: {Idle: {}}, transitions: [{to: Gone}]}]}");
  EXPECT_FALSE(LoadAsset<AnimatorController>("broken"));
}

// Where nothing is drawn the clip moves nothing, yet ends when it would, since its end may end its object.
TEST(ClipPlayers, StopOnTheirLastKey) {
  for (const bool showsNothing : {false, true}) {
    TestApp app({.showsNothing = showsNothing});
    const Application::Scope scope(app);
    if (!showsNothing) RecordingGraphics::Install();
    // The keys are written out of order on purpose: the clip ends at its latest key, 0.5, and not
    // at the one written last. It still plays at 0.25 seconds and has stopped by 0.55.
    auto& player = *app.Spawn("components: {ClipPlayer: {clip: {tracks: {.: {scale: {0.5: 3, 0: 1}}}}}}")
                        .GetComponent<ClipPlayer>();
    app.RunFor(0.25);
    EXPECT_TRUE(player.IsPlaying()) << showsNothing;
    app.RunFor(0.3);
    EXPECT_FALSE(player.IsPlaying()) << showsNothing;
    EXPECT_EQ(player.GetTransform().LocalScale(), Vec3(showsNothing ? 1 : 3)) << showsNothing;
  }
}

}  // namespace
}  // namespace tovake
