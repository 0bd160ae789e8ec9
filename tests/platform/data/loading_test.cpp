/*
 * Small components and an asset type are described to the loader, then built from YAML files that
 * the tests add to the app. The described fields and methods are what data may set or call;
 * references and event calls in the text are resolved to the objects of the copy being made. Tests
 * raise events on a lever and read from the door what was called. The rest covers overriding a
 * template, sharing assets, and the message and place reported for wrong data.
 */
#include "platform/data/describe.h"
#include "support/engine/test_app.h"

namespace tovake {
namespace {

using testing::ElementsAre;

// The values have a gap (Brass is 2, Gold is 4), so reading and listing members must go by name
// and not by position.
NAMED_ENUM(Metal, Iron = 1, Brass, Gold = 4);

struct Hinge {
  static void Describe(Type<Hinge>& type) { type.FIELD(metal).FIELD(turns); }

  Metal metal = Metal::Iron;
  int turns = 1;
};

// A paint can hold a template whose door holds the same paint, so loading has to cope with a
// circle of references.
class Paint : public Asset {
 public:
  static void Describe(Type<Paint>& type) { type.Extends<Asset>().FIELD(color).OPTIONAL(sample); }

  Color color;
  Ref<GameObject> sample;
};
REGISTER_TYPE(Paint);

// Speed, hinge, keys, swing and paint come from data. Angle, heard and watched are not described;
// they record which methods were called and with what.
class Door : public Component {
 public:
  static void Describe(Type<Door>& type) {
    type.Extends<Component>().FIELD(speed).FIELD(hinge).FIELD(keys).FIELD(swing).OPTIONAL(paint);
    type.METHOD(Push).METHOD(Say).METHOD(Watch).METHOD(IsOpen).METHOD(Watched);
    // A described method need not be a member: this one pushes the door back by its own angle, so
    // it ends at 0.
    type.Method("Slam", [](Door& self) { self.Push(-self.angle); });
  }

  void Push(float degrees) { angle += degrees; }
  void Say(const std::string& word) { heard += word; }
  void Watch(Ref<GameObject> object) { watched = object; }
  bool IsOpen() const { return angle > 0; }
  GameObject* Watched() const { return watched; }

  float speed = 1;
  Hinge hinge;
  Dictionary<std::string, int> keys;
  Curve swing;
  Ref<Paint> paint;
  float angle = 0;
  std::string heard;
  Ref<GameObject> watched;

 private:
  // An error thrown here is reported with file and line, like one found by the loader itself.
  void OnLoaded() override {
    if (speed < 0) throw DataError("a door cannot be that slow");
  }
};
REGISTER_TYPE(Door);

// It adds nothing to Door. The gate uses it while paths and lookups ask for Door, so they must
// also find derived types.
class SlidingDoor : public Door {};
REGISTER_TYPE(SlidingDoor);

// A lever must have its door, while the optional members may stay empty. The member references
// read the door's current value at each Get, so they follow later changes.
class Lever : public Component {
 public:
  static void Describe(Type<Lever>& type) {
    type.Extends<Component>().FIELD(door).FIELD(pulled).OPTIONAL(isOpen).OPTIONAL(speed).OPTIONAL(seen);
  }

  Ref<Door> door;
  EventList<float> pulled;
  MemberRef<bool> isOpen;
  MemberRef<float> speed;
  MemberRef<Object*> seen;
};
REGISTER_TYPE(Lever);

// In paths, "/" is the root of this file, ".." the parent and "." the object itself. Push receives
// the number that the event is raised with, while Say and Watch receive the fixed value under
// "with". "${word}" is put into a text, whereas "$pulled" stands for a whole value, here a list of
// calls.
constexpr const char* kGate = R"(
params: {word: open, pulled: []}
components:
  SlidingDoor: {speed: 2, hinge: {metal: Gold, turns: 3}, keys: {z: 1, a: 2}}
children:
  Handle:
    position: [0, 1, 0]
    components:
      Lever:
        door: ..
        isOpen: /Door.IsOpen
        speed: /Door.speed
        seen: /Door.Watched
        pulled: [/Door.Push, {call: /Door.Say, with: "${word}!"}, {call: /Door.Watch, with: .}]
  Remote:
    components:
      Lever: {door: /, pulled: $pulled}
)";

class Loading : public EngineTest {
 protected:
  Loading() { app.AddFile("templates/gate", kGate); }
};

TEST_F(Loading, EachCopyIsWiredToItself) {
  GameObject& first = app.Spawn("extends: templates/gate");
  GameObject& second = Instantiate(first);
  Lever& lever = *second.GetComponentInChildren<Lever>();
  // Handle is the first child with a lever, so its three calls run: the door turns to 30, hears
  // "open!" and watches Handle. All of them must reach the second gate and not the one it was
  // copied from.
  lever.pulled.Raise(30);

  const Door& door = *second.GetComponent<Door>();
  EXPECT_EQ(lever.door, &door);
  EXPECT_EQ(door.angle, 30);
  EXPECT_EQ(door.heard, "open!");
  EXPECT_EQ(lever.seen.Get(), &lever.GetGameObject());
  EXPECT_TRUE(lever.isOpen.Get());
  EXPECT_EQ(lever.speed.Get(), 2);
  // Keys keep the order of the file; sorting would put "a" first.
  EXPECT_EQ(door.keys.begin()->first, "z");

  // The first door ends at -5 and not 25, so raising the copy's event did not touch it.
  first.GetComponentInChildren<Lever>()->pulled.Raise(-5);
  EXPECT_EQ(first.GetComponent<Door>()->angle, -5);
  EXPECT_EQ(first.GetComponent<Door>()->watched, &first.GetTransform().GetChild(0).GetGameObject());
}

TEST_F(Loading, OverridesMergeAppendAndRemove) {
  GameObject& gate = app.Spawn(R"(
extends: templates/gate
with: {word: shut}
components:
  SlidingDoor: {hinge: {turns: 9}}
children:
  Remote: remove
  Sign: {before: Handle}
  Handle:
    components:
      Lever: {pulled+: [/Door.Slam]}
)");
  // Push turns the door to 30, then the appended Slam pushes it by -30, back to 0. In the other
  // order the angle would stay 30. The hinge keeps Gold because maps are merged key by key.
  gate.GetComponentInChildren<Lever>()->pulled.Raise(30);

  const Door& door = *gate.GetComponent<Door>();
  EXPECT_EQ(door.hinge.metal, Metal::Gold);
  EXPECT_EQ(door.hinge.turns, 9);
  EXPECT_EQ(door.heard, "shut!");
  EXPECT_EQ(door.angle, 0);
  EXPECT_THAT(gate.GetTransform().Children(), ElementsAre(testing::Property(&Transform::GetName, "Sign"),
                                                          testing::Property(&Transform::GetName, "Handle")));
}

TEST_F(Loading, ASlashMeansTheRootOfTheFileThatItIsWrittenIn) {
  // The path to Yard is written in the scene, so it starts at the scene's root even though the
  // gate's Remote uses it. Remote's own "/" is written in the template and so means Gate. The
  // marks after "#" tell two components of one type apart; the right door is the second.
  app.LoadScene(R"(
children:
  Yard:
    components: {Door#left: , Door#right: }
  Gate:
    extends: templates/gate
    with: {pulled: [/Yard/Door#right.Push]}
)");
  const Lever& remote = *FindObject("Gate/Remote")->GetComponent<Lever>();
  remote.pulled.Raise(7);
  EXPECT_EQ(remote.door, FindObject("Gate")->GetComponent<Door>());
  EXPECT_EQ(FindObject("Yard")->GetComponents<Door>()[1]->angle, 7);
}

TEST_F(Loading, AssetsAreSharedAndMayReferBackToTheirUser) {
  app.AddFile("resources/Paints/red", "{type: Paint, color: '#f00', sample: templates/red_door}");
  app.AddFile("resources/Paints/names.csv", "a,b");
  app.AddFile("templates/red_door", "components: {Door: {paint: resources/Paints/red}}");
  const Paint* red = Resources::Load<Paint>("Paints/red");
  ASSERT_TRUE(red);
  EXPECT_EQ(red->sample->GetComponent<Door>()->paint, red);
  // The folder also holds a text file, which is left out because it is not a Paint.
  EXPECT_THAT(Resources::LoadAll<Paint>("Paints"), ElementsAre(red));
  EXPECT_EQ(Resources::Load<TextAsset>("Paints/names")->text, "a,b");
  EXPECT_FALSE(Resources::Load<Paint>("../resources/Paints/red"));
  EXPECT_EQ(&Resources::LoadRequired<Paint>("Paints/red"), red);
  EXPECT_THROW(Resources::LoadRequired<Paint>("Paints/blue"), DataError) << "absent data the program needs";

  const auto inlinePaint = [&] {
    return app.Spawn("components: {Door: {paint: {color: $allyColor}}}").GetComponent<Door>()->paint;
  };
  // Two spawns with the same inline paint must share one asset, just as two uses of a file do.
  EXPECT_EQ(inlinePaint(), inlinePaint());
}

TEST_F(Loading, WrongDataGivesOneLineWithItsPlace) {
  // Each pair holds the wrong text and part of the message expected for it. The last message is
  // empty, so there only the file and line are checked.
  const std::pair<const char*, const char*> cases[] = {
      {"components: {Dor: }", "unknown component type 'Dor'"},
      {"components: {Door: {sped: 1}}", "Door has no field 'sped'"},
      {"components: {Door: {speed: fast}}", "'fast' is not a number"},
      {"components: {Door: {speed: -1}}", "a door cannot be that slow"},
      {"components: {Door: {hinge: {metal: Tin}}}", "Metal has no member 'Tin'; it has Iron, Brass, Gold"},
      {"components: {Door: {swing: [[1, 0], [0, 1]]}}", "a curve's keys must be in order"},
      {"components: {Door: {paint: art/none}}", "there is no asset 'art/none'"},
      {"components: {Door: {speed: 1, speed: 2}}", "duplicate key 'speed'"},
      {"components: {Lever: }", "Lever needs 'door' to be set"},
      {"components: {Lever: {door: Nowhere}}", "there is no object or component at 'Nowhere'"},
      {"components: {Lever: {door: .}}", "'Bad' neither is nor has a Door"},
      {"components: {Door: , Lever: {door: ., pulled: Door.Pull}}", "Door describes no method 'Pull'"},
      {"components: {Door: , Lever: {door: ., pulled: Door.Say}}", "'Door.Say' does not take this event's arguments"},
      {"components: {Door: , Lever: {door: ., isOpen: Door.speed}}", "'Door.speed' does not give the type"},
      {"layer: Sky", "'Sky' is not a layer"},
      {"positon: 0", "an object has no 'positon'"},
      {"tag: $missing", "'$missing' is neither"},
      {"extends: templates/none", "there is no file templates/none.yaml"},
      {"children: {Gate: {extends: templates/gate, with: {wrd: a}}}", "templates/gate.yaml has no parameter 'wrd'"},
      {"components: {Door: {keys: [a, b]}}", "'keys' takes a map"},
      {"components: {Door: {keys: {a: 1, a: 2}}}", "duplicate key 'a'"},
      {"components: {Door: {swing: [[0, 1, 2]]}}", "a key is [time, value] or [time, value, slope in, slope out]"},
      {"components: {Door: {paint: {colr: red}}}", "Paint has no field 'colr'"},
      {"components: {Door: {paint: {type: Ink}}}", "unknown asset type 'Ink'"},
      {"components: {Door: {paint: templates/gate}}", "'gate' neither is nor has a Paint"},
      {"children: {Gate: {extends: templates/gate, children: {Hndle: remove}}}", "there is no 'Hndle' to remove"},
      {"children: {Gate: {extends: templates/gate, children: {Sign: {before: Hndle}}}}", "there is no earlier sibling"},
      {"children:\n  Gate:\n    extends: templates/gate\n    components:\n      Door: {sped: 1}", "Door has no field"},
      {"tag: ]", ""},
  };
  // The template is loaded before counting. Otherwise its own objects would first appear in a case
  // that extends it and look like leftovers.
  const size_t objectsBefore = (LoadAsset<GameObject>("templates/gate"), app.CountObjects());
  int count = 0;
  for (const auto& [line, message] : cases) {
    const std::string path = fmt::format("templates/bad{}", ++count);
    app.AddFile(path, fmt::format("name: Bad\n{}", line));
    app.ExpectError(fmt::format("{}.yaml:{}: {}", path, 2 + std::ranges::count(std::string_view(line), '\n'), message));
    EXPECT_FALSE(LoadAsset<GameObject>(path)) << line;
    EXPECT_EQ(app.log.errorCount, count) << line;
    app.RunFrames(1);
    EXPECT_EQ(app.CountObjects(), objectsBefore) << "a failed load leaves nothing behind: " << line;
  }

  app.AddFile("resources/Paints/bad", "type: Paint\ncolr: red");
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The error is expected in both rounds, because a second request must read the file again and
    // report it anew.
    app.ExpectError("resources/Paints/bad.yaml:2: Paint has no field 'colr'");
    EXPECT_FALSE(Resources::Load<Paint>("Paints/bad")) << "a failed asset is not kept";
  }
  app.RunFrames(1);
  EXPECT_EQ(app.CountObjects(), objectsBefore);

  // Here a child extends the file it stands in, which would nest without end if it were not
  // refused.
  app.AddFile("templates/loop", "children: {Inner: {extends: templates/loop}}");
  app.ExpectError("templates/loop.yaml extends itself");
  EXPECT_FALSE(LoadAsset<GameObject>("templates/loop"));
}

}  // namespace
}  // namespace tovake
