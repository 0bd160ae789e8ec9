/*
 * Checks the building blocks that other framework code rests on: singletons across scene loads, a
 * state machine driven from outside, a holder that caches fetched data, and values that scene text
 * binds to component fields. The small components declared here exist to be named in that text or
 * found through their singleton accessor. Most checks record calls or count them, since the order
 * and number of calls matter as much as the results.
 */
#include "framework/core/base/runtime_data_holder.h"
#include "framework/core/base/singleton.h"
#include "framework/core/base/state_machine.h"
#include "framework/core/base/value_providers.h"
#include "platform/data/describe.h"
#include "support/engine/test_app.h"

namespace tovake {
namespace {

using testing::ElementsAre;
using Bases = EngineTest;

// Calls the persist step on creation, so the first instance outlives a scene load and a later one
// removes itself.
class LastingManager : public Singleton<LastingManager> {
  void OnCreate() override { PersistOrDestroyDuplicate(); }
};
REGISTER_TYPE(LastingManager);

class SceneManager : public Singleton<SceneManager> {};
REGISTER_TYPE(SceneManager);

class LoadedManager : public Singleton<LoadedManager> {
 public:
  // Names the resource that instance() builds the object from when there is none yet.
  static constexpr SingletonPrefabAttribute kPrefab{"Managers/Loaded"};
};
REGISTER_TYPE(LoadedManager);

TEST_F(Bases, ASingletonFollowsItsSceneUnlessItPersists) {
  // Lasting sits below Root on purpose: it has to survive although the parent it was loaded under
  // goes with the scene.
  const char* scene =
      "children: {Root: {components: {SceneManager: {}}, children: {Lasting: {components: {LastingManager: {}}}}}}";
  app.LoadScene(scene);
  const Ref<LastingManager> lasting = LastingManager::instance();
  const Ref<SceneManager> first = SceneManager::instance();
  app.LoadScene(scene);
  app.RunFrames(1);

  EXPECT_THAT(FindObjectsOfType<LastingManager>(), ElementsAre(lasting.Get()));
  // A Ref tests false once its object is destroyed, so this shows that the first scene's manager
  // went with its scene.
  EXPECT_FALSE(first);
  EXPECT_TRUE(SceneManager::instance());
  app.LoadScene("children: {}");
  // With no template to build from, instance() gives null here and does not make an object.
  EXPECT_FALSE(SceneManager::instance());
}

TEST_F(Bases, ASingletonWithATemplateIsMadeOnce) {
  app.AddFile("resources/Managers/Loaded", "components: {LoadedManager: {}}");
  const LoadedManager* made = LoadedManager::instance();
  ASSERT_TRUE(made);
  EXPECT_EQ(LoadedManager::instance(), made);
}

TEST_F(Bases, TheStateMachineUpdatesTheOldStateAndThenFollowsTheGivenPair) {
  StateMachine<int> machine;
  std::string calls;
  for (int state = 0; state < 4; ++state) {
    // The state is captured by value because the loop variable is gone by the time the callbacks
    // run; calls is shared by reference.
    machine[state].onUpdate.Subscribe(Owner::WholeRun(), [&, state] { calls += fmt::format("update{} ", state); });
    machine[state].onExit.Subscribe(Owner::WholeRun(),
                                    [&, state](int to) { calls += fmt::format("exit{}>{} ", state, to); });
    machine[state].onEnter.Subscribe(Owner::WholeRun(),
                                     [&, state](int from) { calls += fmt::format("enter{}<{} ", state, from); });
  }
  const auto step = [&](int current, int previous) {
    machine.Update(current, previous);
    // Hands back the record and empties it, so each step shows its own calls alone.
    return std::exchange(calls, {});
  };
  EXPECT_EQ(step(0, 0), "update0 ");
  EXPECT_EQ(step(1, 0), "update0 exit0>1 enter1<0 ");
  EXPECT_EQ(step(1, 0), "update1 ");
  // The machine was last in 1, so 1 gets the update, but exit and enter follow the pair passed in:
  // 2 is left for 3, and 1 gets no exit.
  EXPECT_EQ(step(3, 2), "update1 exit2>3 enter3<2 ");
}

TEST_F(Bases, AHolderFetchesOnlyWhenItsDatumIsStale) {
  RuntimeDataHolder<int> holder;
  std::vector<int> received;
  int fetches = 0;
  GameObject& filler = app.Spawn("{}");
  holder.DataReceivedEvent.Subscribe(Owner::WholeRun(), [&](int value) { received.push_back(value); });
  holder.RegisterRetriveHandler(filler, [&](const auto& complete) { complete(++fetches); });
  // Deregistering with an object that never registered must leave the filler's handler in place.
  holder.DeregisterRetriveHandler(app.Spawn("{}"));

  holder.RequestData();
  holder.RequestData();
  holder.RefreshData();
  // The handler belongs to this object; once it is gone, the next refresh finds no source, logs
  // that and leaves the datum invalid.
  Destroy(filler);
  app.RunFrames(1);
  holder.RefreshData();
  EXPECT_TRUE(app.HasLogged("No valid data source"));
  EXPECT_FALSE(holder.isDataValid);
  holder.ResetData();
  holder.ManualUpdateData(9);
  // The first request fetches 1, the second repeats the 1 it holds, and the refresh fetches 2. The
  // 9 set by hand does not reach the subscriber.
  EXPECT_THAT(received, ElementsAre(1, 1, 2));
}

class Gauge : public Component {
 public:
  static void Describe(Type<Gauge>& type) {
    type.Extends<Component>().FIELD(level).FIELD(isOpen).FIELD(fixed).FIELD(bound).FIELD(all).FIELD(notAll).METHOD(
        Count);
  }
  // True on every call here; what matters is the count, which tells how often a condition was
  // evaluated.
  bool Count() { return ++reads > 0; }

  float level = 3;
  bool isOpen = true;
  int reads = 0;
  FloatProvider fixed, bound;
  ConditionsProvider all, notAll;
};
REGISTER_TYPE(Gauge);

TEST_F(Bases, ProvidersReadTheCopyThatTheyBelongTo) {
  Gauge& gauge = *app.Spawn(R"(
components:
  Gauge:
    fixed: 2.5
    bound: Gauge.level
    all: [Gauge.isOpen, Gauge.Count]
    notAll: {targetValue: false, useConditions: true, conditions: [Gauge.isOpen]}
)")
                      .GetComponent<Gauge>();
  EXPECT_TRUE(gauge.all.Value());
  EXPECT_FALSE(gauge.notAll.Value());
  // Changed after the providers were loaded: they must read the live fields of this component, not
  // values taken at load time.
  gauge.level = 8;
  gauge.isOpen = false;
  EXPECT_EQ(gauge.fixed.Value(), 2.5f);
  EXPECT_EQ(gauge.bound.Value(), 8);
  EXPECT_FALSE(gauge.all.Value());
  EXPECT_TRUE(gauge.notAll.Value());
  // Still 1 after two evaluations of all: the second stopped at isOpen, which was false, and did
  // not go on to Count.
  EXPECT_EQ(gauge.reads, 1);
}

TEST_F(Bases, AMapperClampsToARisingTargetRange) {
  // The first pair is the target, the second the source. With a source falling from 10 to 0, 2.5
  // lies three quarters of the way along, hence 0.75.
  EXPECT_EQ((FloatMapper{0, 1, 10, 0}).GetMappedValue(2.5f), 0.75f);
  EXPECT_EQ((FloatMapper{0, 1, 0, 10}).GetMappedValue(20), 1);
  EXPECT_EQ((FloatMapper{0, 1, 0, 10}).GetMappedValueUnclamped(20), 2);
  // The proportional point would be 0.75, but the clamp takes 1 as its lower bound and returns 1.
  // A reversed mapping therefore puts the falling pair in the source, as in the first case.
  EXPECT_EQ((FloatMapper{1, 0, 0, 10}).GetMappedValue(2.5f), 1);
}

}  // namespace
}  // namespace tovake
