/*
 * Checks panels, list rows and automatic tweeners by spawning them from YAML text and counting the
 * events they raise. The panel tests gather event names in one string, so that order and
 * repetition show. The list tests watch how rows are spawned, reused and hidden as the data
 * changes. The tweener tests start a run, move the clock on and compare position, progress and
 * completions.
 */
#include "framework/ui/auto_tweeners.h"
#include "framework/ui/list_binding.h"
#include "framework/ui/ui_controller.h"
#include "platform/data/describe.h"
#include "platform/graphics/renderers.h"
#include "platform/ui/canvas.h"
#include "support/engine/test_app.h"

namespace tovake {
namespace {

using testing::ElementsAre;

class Panels : public EngineTest {
 protected:
  // The panel is spawned inactive, so the events are subscribed to before the first of them can be
  // raised. The fields are a YAML map on one line.
  UIController& Panel(const std::string& fields) {
    UIController& panel = *app.Spawn("active: false\ncomponents:\n  CanvasGroup: {}\n  UIController: " + fields)
                               .GetComponent<UIController>();
    panel.ViewStartShowingEvent.Subscribe(panel, [this] { events += "showing "; });
    panel.ViewReadyEvent.Subscribe(panel, [this] { events += "ready "; });
    panel.ViewStartClosingEvent.Subscribe(panel, [this] { events += "closing "; });
    panel.ViewClosedEvent.Subscribe(panel, [this] { events += "closed "; });
    return panel;
  }

  std::string events;
};

TEST_F(Panels, WithoutUsableSettingsOpenAndCloseWithinTheCall) {
  // The tween is disabled, so its duration of 9 has no effect: no frame runs here, and the whole
  // sequence must happen within the calls. Closing a closed panel and showing an open one add no
  // event.
  UIController& panel = Panel("{mainPanel: ., tweenInSettings: {enable: false, totalDuration: 9}}");
  panel.Close();
  panel.Show();
  panel.Show();
  EXPECT_TRUE(panel.IsActiveAndEnabled());
  panel.Close();
  EXPECT_FALSE(panel.IsActiveAndEnabled());
  EXPECT_EQ(events, "showing ready closing closed ");
}

TEST_F(Panels, SlideInAndCompleteInRealTime) {
  UIController& panel = Panel("{extends: templates/ui/panels/slides, with: {from: [100, 0, 0]}}");
  panel.DelayShow(0.5f);
  // The state is caught at the start of the slide, while x is still nearer 100 than 0; 0.4 seconds
  // later the panel must be exactly in place.
  ASSERT_TRUE(app.RunUntil([&] { return panel.viewState == ViewState::TransitioningReady; }));
  EXPECT_GT(panel.GetTransform().LocalPosition().x, 50);
  app.RunFor(0.4);
  EXPECT_EQ(panel.GetTransform().LocalPosition().x, 0);
  EXPECT_EQ(panel.canvasGroup->alpha, 1);

  // Scaled time stands still from here, so the closing can end only if the panel runs on real
  // time.
  app.clock.timeScale = 0;
  panel.Close();
  app.RunFor(0.3);
  EXPECT_EQ(events, "showing ready closing closed ");
}

TEST_F(Panels, AnInterruptedShowNeverBecomesReady) {
  UIController& panel =
      Panel("{mainPanel: ., tweenInSettings: {totalDuration: 1}, tweenOutSettings: {totalDuration: 0}}");
  panel.Show();
  panel.Close();
  // A Show straight after Close is ignored. The 2 seconds outlast the opening of 1 second, so a
  // leftover tween would have raised ready by then.
  panel.Show();
  app.RunFor(2);
  EXPECT_EQ(events, "showing closing closed ");
  EXPECT_EQ(panel.viewState, ViewState::Closed);
}

// Keeps the last number it was given, so a test can read back which data reached which row.
class NumberRow : public Component, public IListEntry<int> {
 public:
  void Setup(const int& data) override { number = data; }
  int number = 0;
};
// The row prefab names this type in text, so it has to be registered to be spawned.
REGISTER_TYPE(NumberRow);

class ListBinding : public EngineTest {
 protected:
  // The children given here are in the holder before a handler is made for it, and they need not
  // be number rows. The filler is both the holder of the rows and their spawner.
  ListElementFiller& Filler(const std::string& children) {
    app.AddFile("templates/number_row", "components: {NumberRow: {}}");
    return *app.Spawn(R"(
components:
  ListElementFiller: {holder: ., spawner: .}
  PrefabSpawner: {prefab: templates/number_row, setParent: true, parent: .}
children: )" + children)
                .GetComponent<ListElementFiller>();
  }
  // Hidden rows are left out, because the search passes over inactive children. The result is what
  // a player would see, in the order of the children.
  static std::vector<int> Shown(const ListElementFiller& filler) {
    std::vector<int> numbers;
    for (const NumberRow* row : filler.GetComponentsInChildren<NumberRow>()) numbers.push_back(row->number);
    return numbers;
  }
};

TEST_F(ListBinding, MakesRowsOnceAndReusesThem) {
  ListElementFiller& filler = Filler("{}");
  int spawned = 0;
  ObjectListHandler<NumberRow, int> list(filler, [&](NumberRow&) { ++spawned; });
  list.UpdateList({1, 2, 3});
  // One row shows and two stay hidden for later. The next list of four reuses these three and
  // spawns one more, so 3 + 1 = 4 rows are made in total.
  list.UpdateList({4});
  EXPECT_THAT(Shown(filler), ElementsAre(4));
  list.UpdateList({5, 6, 7, 8});
  EXPECT_THAT(Shown(filler), ElementsAre(5, 6, 7, 8));
  EXPECT_EQ(spawned, 4);
}

TEST_F(ListBinding, ReportsRowsThatItDidNotSeeSpawned) {
  // A and B already count as children, so three numbers need just one more row. The handler knows
  // that spawned row alone, fills it with 1 and reports an error at index 1.
  ListElementFiller& filler = Filler("{A: {}, B: {}}");
  app.ExpectError("Get entries on index error. Entries count: 1 | Index:1");
  ObjectListHandler<NumberRow, int>(filler).UpdateList({1, 2, 3});
  EXPECT_THAT(Shown(filler), ElementsAre(1));
}

class AutoTweeners : public EngineTest {
 protected:
  // Completions are counted from before the start, so that even a run of no length is noticed. The
  // fields are added after the common ones, each mover going from x = 0 to 10.
  AutoMove& Mover(const std::string& fields) {
    AutoMove& mover =
        *app.Spawn("components: {AutoMove: {target: ., endPos: [10, 0, 0], " + fields + "}}").GetComponent<AutoMove>();
    mover.TweenCompletedEvent.Subscribe(mover, [this] { ++completions; });
    mover.StartTween();
    return mover;
  }

  int completions = 0;
};

TEST_F(AutoTweeners, FollowTheirTiming) {
  // Each case gives the time to run, the x expected then and the number of completions. A delay of
  // 0.5 leaves 1 of 1.5 seconds for a run of 2, which is halfway, 5. A negative duration acts as
  // 0, and a frozen run completes without moving. With loopCount 3, 1.3 seconds are one run there,
  // an instant return and 0.3 of the next, so x is 3.
  const struct {
    const char* fields;
    double seconds;
    float x;
    int completions;
  } cases[] = {
      {"duration: 2, delay: 0.5", 1.5, 5, 0},
      {"duration: 0", 0.05, 10, 1},
      {"duration: -1", 0.05, 10, 1},
      {"ease: OutBack", 0.6, 11, 0},
      {"freezing: true", 1.2, 0, 1},
      {"loopCount: 2, loopType: Yoyo, loopDelay: 1", 1.9, 10, 0},
      {"loopCount: 2, loopType: Yoyo, loopDelay: 1", 3.2, 0, 1},
      {"loopCount: 2", 1.2, 10, 1},  // there, and back in no time
      {"loopCount: 3", 1.3, 3, 0},
      {"loopCount: 3", 3.2, 10, 1},
      {"loopCount: 4", 2.2, 10, 1},
  };
  for (const auto& c : cases) {
    completions = 0;
    AutoMove& mover = Mover(c.fields);
    app.RunFor(c.seconds);
    EXPECT_NEAR(mover.GetTransform().LocalPosition().x, c.x, 0.4f) << c.fields;
    EXPECT_EQ(completions, c.completions) << c.fields;
    // Some runs are unfinished when their case ends. Stopping the mover keeps a late completion
    // out of the next case's count.
    mover.GetGameObject().SetActive(false);
  }
}

TEST_F(AutoTweeners, AReverseReplacesTheRunWithoutCompletingIt) {
  AutoMove& mover = Mover("resetProgressOnReverse: false");
  app.RunFor(0.6);
  // The reverse starts from the progress of 0.6 that was reached, so 0.3 seconds later it is 0.3.
  // Neither the replaced run nor the reverse counts as completed, even once time has run out.
  mover.ReverseTween();
  app.RunFor(0.3);
  EXPECT_NEAR(mover.progress, 0.3f, 0.04f);
  app.RunFor(2);
  EXPECT_EQ(completions, 0);
}

TEST_F(AutoTweeners, MaterialTweenersShareOneCopyOfTheMaterial) {
  // The colour tweener names one that is listed after it, so the link must not depend on order.
  // Halfway from 2 to 4 is an emission of 3, and progress 1 gives black. Both must be found on one
  // material: two separate copies would lose one of the values. The loaded asset stays white.
  const GameObject& object = app.Spawn(R"(
components:
  MeshRenderer: {mesh: {shapes: [ball 1]}, materials: [art/materials/flat]}
  AutoMaterialTweener#colour: {targetRenderer: ., materialPropertyName: _Color, type: Color, endColor: "#000",
                               progress: 1, isSubMaterialTweener: true, mainMaterialTweener: AutoMaterialTweener#glow}
  AutoMaterialTweener#glow: {targetRenderer: ., materialPropertyName: _Emission, startFloat: 2, endFloat: 4, progress: 0.5}
)");
  app.RunFrames(1);
  EXPECT_EQ(object.GetComponent<Renderer>()->GetMaterial().emission, 3);
  EXPECT_EQ(object.GetComponent<Renderer>()->GetMaterial().color, kBlack);
  EXPECT_EQ(LoadAsset<Material>("art/materials/flat")->color, kWhite);
}

}  // namespace
}  // namespace tovake
