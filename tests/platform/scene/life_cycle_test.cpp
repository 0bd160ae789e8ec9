/*
 * Follows components and their objects through scene loads, activation, destruction and
 * reparenting. The probes in two small scenes note each life cycle hook in a shared list, and the
 * tests run frames and compare that list with the expected order. Taking the list also empties it,
 * so each comparison covers what happened since the last one. Other tests check that references,
 * lookups by type and systems keep up with what is destroyed, added or replaced.
 */
#include "platform/data/describe.h"
#include "platform/scene/scenes.h"
#include "support/engine/test_app.h"

namespace tovake {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Held per Application, so the hooks noted in one app are not seen while another is in scope.
AppLocal<std::vector<std::string>> hooks;

class Probe : public Component {
 public:
  // The fields named here are those that a scene's text sets; onUpdate is set from code.
  static void Describe(Type<Probe>& type) { type.Extends<Component>().FIELD(isKept).OPTIONAL(other); }

  bool isKept = false;
  Ref<Probe> other;
  std::function<void()> onUpdate;

 private:
  void Note(const char* hook) { hooks->push_back(GetName() + " " + hook); }

  void OnCreate() override {
    Note("create");
    // Done on creation because OnCreate also runs for a disabled component, as in Kept, where
    // OnEnable and OnStart do not.
    if (isKept) GetGameObject().KeepAcrossScenes();
  }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override {
    // Calling an empty std::function throws, and most probes have none set.
    if (onUpdate) onUpdate();
  }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
};
REGISTER_TYPE(Probe);

class LifeCycle : public EngineTest {
 protected:
  // The files must be added before the first scene is loaded from them. The order of the names
  // gives the indices: first is 0, second is 1.
  LifeCycle() : EngineTest({.scenes = {"first", "second"}}) {
    app.AddFile("scenes/first", R"(
children:
  A: {components: {Probe: }}
  Hidden: {active: false, components: {Probe: }}
  Kept: {components: {Probe: {isKept: true, enabled: false}}}
)");
    app.AddFile("scenes/second", "children: {B: {components: {Probe: }}}");
    scenes.LoadNow(0);
  }

  static std::vector<std::string> TakeHooks() { return std::exchange(*hooks, {}); }
  // The path must lead to an object with a Probe, since neither result is checked. An inactive
  // object is found too.
  static Probe& ProbeOn(std::string_view path) { return *FindObject(path)->GetComponent<Probe>(); }

  Scenes& scenes = app.Get<Scenes>();
};

TEST_F(LifeCycle, HooksWaitForActivationAndEveryCreatePrecedesAnyStart) {
  app.RunFrames(2);
  // Hidden gets no hook while its object is inactive. Kept is created but neither enabled nor
  // started, because its component is disabled.
  EXPECT_THAT(TakeHooks(), ElementsAre("A create", "A enable", "Kept create", "A start"));
  EXPECT_EQ(FindObjectsOfType<Probe>().size(), 2u);

  FindObject("Hidden")->SetActive(true);
  // Both hooks run inside SetActive, without a frame. The start would come with the next frame,
  // but Hidden is inactive again by then and takes A, now its child, with it.
  EXPECT_THAT(TakeHooks(), ElementsAre("Hidden create", "Hidden enable"));
  ProbeOn("A").GetTransform().SetParent(&ProbeOn("Hidden").GetTransform());
  FindObject("Hidden")->SetActive(false);
  app.RunFrames(1);
  EXPECT_THAT(TakeHooks(), ElementsAre("Hidden disable", "A disable"));
}

TEST_F(LifeCycle, TheOldSceneGoesAtTheEndOfTheFrameBeforeTheNewOneComes) {
  app.RunFrames(1);
  TakeHooks();
  const Ref<Probe> old = ProbeOn("A");
  scenes.SceneLoadedEvent.Subscribe(Owner::WholeRun(), [](int index) { hooks->push_back(std::to_string(index)); });
  scenes.Load(1);
  EXPECT_TRUE(old);

  app.RunFrames(2);
  // The load is announced after the new objects are enabled and before they start. Kept appears
  // nowhere here, as it is neither disabled nor destroyed.
  EXPECT_THAT(TakeHooks(), ElementsAre("A disable", "A destroy", "B create", "B enable", "1", "B start"));
  EXPECT_FALSE(old);
  EXPECT_THROW(old->GetName(), std::logic_error);
  EXPECT_TRUE(FindObject("Kept"));
}

TEST_F(LifeCycle, AHeldLoadWaitsAndAFailedOneKeepsTheScene) {
  const std::shared_ptr<SceneLoad> load = scenes.LoadAsync(1);
  load->allowActivation = false;
  app.RunFrames(5);
  // A held load stops at 0.9 and leaves the old scene active; once allowed, it finishes within one
  // frame.
  EXPECT_EQ(load->progress, 0.9f);
  EXPECT_EQ(scenes.ActiveName(), "first");
  load->allowActivation = true;
  app.RunFrames(1);
  EXPECT_TRUE(load->isDone);

  // Nobody names no object, so the reference cannot be resolved and the load fails with the file
  // and line.
  app.AddFile("scenes/broken", "children: {C: {components: {Probe: {other: Nobody}}}}");
  app.ExpectError("scenes/broken.yaml:1");
  scenes.Load("broken");
  app.RunFrames(1);
  EXPECT_EQ(scenes.ActiveIndex(), 1);
  EXPECT_TRUE(FindObject("B"));
}

TEST_F(LifeCycle, ASlotReusedByANewObjectDoesNotReviveOldRefs) {
  const Ref<GameObject> old = GameObject::Create("Old");
  Destroy(*old);
  // Destroying an object twice does no harm.
  Destroy(*old);
  app.RunFrames(1);
  // Several objects are made so that one of them can take the freed slot; the old reference must
  // stay absent all the same.
  for (int i = 0; i < 4; ++i) GameObject::Create("New");
  EXPECT_FALSE(old);
}

TEST_F(LifeCycle, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  FindObject("Hidden")->SetActive(true);
  int updates = 0;
  // The probe's other was never set, so this throws in each frame.
  ProbeOn("A").onUpdate = [] { ProbeOn("A").other->GetName(); };
  ProbeOn("Hidden").onUpdate = [&] {
    ++updates;
    // Switching itself off and on during its own update neither repeats the update in that frame
    // nor loses the next: three frames give three.
    ProbeOn("Hidden").SetEnabled(false);
    ProbeOn("Hidden").SetEnabled(true);
  };
  app.ExpectError("A/Probe: Used an absent Ref");
  app.RunFrames(3);
  EXPECT_EQ(updates, 3);
}

TEST_F(LifeCycle, LookupsByTypeFollowTheComponentsThatComeAndGo) {
  GameObject& parent = GameObject::Create("Parent");
  GameObject& child = GameObject::Create("Child", &parent.GetTransform());
  // Asking before there is a Probe makes sure that an answer of none does not stick once one is
  // added.
  EXPECT_FALSE(child.GetComponent<Probe>());
  EXPECT_FALSE(parent.GetComponentInChildren<Probe>());

  Probe& first = child.AddComponent<Probe>();
  Probe& second = child.AddComponent<Probe>();
  EXPECT_EQ(child.GetComponent<Probe>(), &first);
  EXPECT_EQ(parent.GetComponentInChildren<Probe>(), &first);

  Destroy(first);
  app.RunFrames(1);
  EXPECT_EQ(child.GetComponent<Probe>(), &second);
  EXPECT_EQ(parent.GetComponentInChildren<Probe>(), &second);
  EXPECT_THAT(child.GetComponents<Probe>(), ElementsAre(&second));
  Destroy(second);
  app.RunFrames(1);
  EXPECT_FALSE(child.GetTransform().GetComponentInParent<Probe>());
}

TEST_F(LifeCycle, ApplicationsShareNothing) {
  TestApp other;
  // Declared after the app it enters, so the scope is left before that app is destroyed.
  const Application::Scope inOther(other);
  EXPECT_THAT(*hooks, IsEmpty());
  EXPECT_FALSE(FindObjectOfType<Probe>());
}

TEST_F(LifeCycle, AProvidedSystemReplacesOneAlreadyFound) {
  struct System {
    int number = 0;
  };
  // Get makes the system when there is none, so the one provided below has something to replace.
  EXPECT_EQ(app.Get<System>().number, 0);
  EXPECT_EQ(app.Find<System>(), &app.Get<System>());
  app.Provide<System>(std::make_shared<System>(System{1}));
  EXPECT_EQ(app.Get<System>().number, 1);
  EXPECT_EQ(app.Find<System>()->number, 1);
}

TEST_F(LifeCycle, ReparentingKeepsThePlaceInTheWorld) {
  Transform& parent = app.Spawn("{position: [1, 2, 3], rotation: [0, 90, 0], scale: 2}").GetTransform();
  Transform& child = GameObject::Create("Child", &parent).GetTransform();
  child.SetLocalPosition(kForward);
  // The parent's quarter turn makes forward into right and its scale doubles it: (1, 2, 3) + (2,
  // 0, 0) = (3, 2, 3).
  EXPECT_LT(Distance(child.Position(), {3, 2, 3}), 1e-5f);
  EXPECT_LT(Distance(child.Forward(), kRight), 1e-5f);

  const uint32_t revision = child.Revision();
  parent.SetPosition({});
  // Moving the parent alone changes the child's revision, as its place in the world has changed.
  EXPECT_NE(child.Revision(), revision);

  child.SetParent(nullptr);
  EXPECT_LT(Distance(child.LocalPosition(), {2, 0, 0}), 1e-5f);
  EXPECT_EQ(child.LocalScale(), Vec3(2));
  parent.SetParent(&child);
  // The child is now the parent's parent, so this would close a loop.
  EXPECT_THROW(child.SetParent(&parent), std::logic_error);
}

}  // namespace
}  // namespace tovake
