// Stages the widget kit and the development scenes. Under scripts/screens, each is saved as a picture.
#include "framework/ui/ui_controller.h"
#include "platform/online/http_transport.h"
#include "platform/scene/scenes.h"
#include "support/desktop/screenshots.h"
#include "support/engine/ui_driver.h"
#include "support/game/test_match.h"
#include "support/service/local_service.h"

namespace tovake {
namespace {

// Every template that screens are put together from, side by side.
constexpr const char* kWidgetSheet = R"(
  components: {Canvas: {}}
  children:
    Backdrop: {components: {Image: {sprite: art/menu/stars, scaling: Cover}}}
    Panel:
      extends: templates/ui/panel
      with: {anchor: TopLeft, at: [30, -30], size: [580, 400]}
      children:
        Main: {extends: templates/ui/button, with: {text: Play, look: main, anchor: TopLeft, at: [30, -30], size: [250, 80]}}
        Secondary: {extends: templates/ui/button, with: {text: Details, anchor: TopLeft, at: [300, -30], size: [250, 80]}}
        Dark: {extends: templates/ui/button, with: {text: Cancel, look: dark, anchor: TopLeft, at: [30, -126], size: [250, 72]}}
        Red: {extends: templates/ui/button, with: {text: Leave, look: red, anchor: TopLeft, at: [300, -126], size: [250, 72]}}
        Gear: {extends: templates/ui/icon_button, with: {icon: gear, anchor: TopLeft, at: [30, -214]}}
        Friends: {extends: templates/ui/icon_button, with: {icon: friends, look: main, anchor: TopLeft, at: [112, -214]}}
        Close: {extends: templates/ui/icon_button, with: {icon: close, look: red, anchor: TopLeft, at: [194, -214]}}
        Wide: {extends: templates/ui/wide_button, with: {icon: trophy, text: Trophy road, anchor: TopLeft, at: [290, -214]}}
        TabA: {extends: templates/ui/tab, with: {text: Friends, anchor: BottomLeft, at: [30, 30], size: [160, 60], onClick: [SelectableObject.OnSelected, /Panel/TabB/SelectableObject.OnDeselected]}}
        TabB: {extends: templates/ui/tab, with: {text: Requests, anchor: BottomLeft, at: [194, 30], size: [160, 60], onClick: [SelectableObject.OnSelected, /Panel/TabA/SelectableObject.OnDeselected]}}
        Coins: {extends: templates/ui/counter, with: {icon: coin, anchor: BottomRight, at: [-30, 38]}}
    Fields:
      extends: templates/ui/panel
      with: {anchor: TopRight, at: [-30, -30], size: [610, 400]}
      children:
        Empty: {extends: templates/ui/input_field, with: {placeholder: Your name, anchor: TopLeft, at: [30, -30], size: [550, 64]}}
        Filled: {extends: templates/ui/input_field, with: {anchor: TopLeft, at: [30, -108], size: [550, 64]}}
        Choice: {extends: templates/ui/dropdown, with: {options: [Gem grab, Deathmatch], anchor: TopLeft, at: [30, -186], size: [250, 64]}}
        Off: {extends: templates/ui/switch, with: {anchor: TopRight, at: [-176, -186]}}
        On: {extends: templates/ui/switch, with: {isOn: true, anchor: TopRight, at: [-30, -186]}}
        Volume: {extends: templates/ui/slider, with: {value: 0.7, anchor: TopLeft, at: [30, -264], size: [550, 64]}}
        Progress: {extends: templates/ui/progress_bar, with: {amount: 0.45, anchor: BottomLeft, at: [30, 40], size: [550, 30]}}
    List:
      extends: templates/ui/scroll_list
      with: {anchor: BottomLeft, at: [30, 30], size: [420, 240]}
      children:
        View:
          children:
            Content:
              children:
                Ada: {components: {RectTransform: {size: [0, 56]}, Image: {sprite: art/ui/card}}, children: {Name: {extends: templates/ui/label, with: {text: Ada}}}}
                Bob: {components: {RectTransform: {size: [0, 56]}, Image: {sprite: art/ui/card}}, children: {Name: {extends: templates/ui/label, with: {text: Bob}}}}
                Cat: {components: {RectTransform: {size: [0, 56]}, Image: {sprite: art/ui/card}}, children: {Name: {extends: templates/ui/label, with: {text: Cat}}}}
                Dan: {components: {RectTransform: {size: [0, 56]}, Image: {sprite: art/ui/card}}, children: {Name: {extends: templates/ui/label, with: {text: Dan}}}}
    NoOne: {extends: templates/ui/scroll_list, with: {empty: No friends yet, anchor: BottomLeft, at: [470, 30], size: [300, 170]}}
    Toast:
      extends: templates/ui/toast
      components: {RectTransform: {anchor: Top, position: [0, -445]}}
      children: {Message: {components: {Text: {text: Ada invited you to her team}}}}
    Controls:
      components: {RectTransform: {anchor: BottomRight, size: [490, 270]}}
      children:
        Stick: {extends: templates/ui/joystick}
        Attack: {extends: templates/ui/ability_button, with: {hint: Space, at: [-96, 96], size: 136}}
        Skill: {extends: templates/ui/ability_button, with: {color: $allyColor, hint: Q, at: [-110, 232], size: 90}}
    Loading: {extends: templates/ui/loading_circle}
    Notice:
      extends: templates/ui/notice
      with: {title: Maintenance, text: The arena is closed for a short while. Please come back soon., icon: warning}
)";

// One sheet serves the three pictures, which build on each other: the widgets at rest, the notice
// on top, then the loading circle. The circle is left on, so its part has to come last; anything
// pressed after it would have to get past it.
TEST(Gallery, Widgets) {
  TestApp app;
  const Application::Scope scope(app);
  Screens::Prepare(app);
  app.Spawn("components: {Camera: {backdrop: art/menu/stars}}");
  Transform& sheet = app.Spawn(kWidgetSheet).GetTransform();
  app.RunFrames(1);
  UiDriver ui(app);
  // Input goes in before the first picture, so that it shows a field with text next to the empty
  // one and a chosen tab. TabA's onClick also reaches TabB by its path to deselect it, so renaming
  // the panel or a tab breaks the pair.
  ASSERT_TRUE(ui.Type("Filled", "Robin"));
  ASSERT_TRUE(ui.Press("TabA"));
  app.RunFor(0.6);
  Screens::Save(app, "widgets");

  // The test asks for the notice's state after it is closed, so the object has to outlive the
  // closing: Ok may deactivate it but not destroy it.
  GameObject& notice = sheet.Find("Notice")->GetGameObject();
  notice.GetComponent<UIController>()->Show();
  app.RunFor(0.6);
  EXPECT_TRUE(ui.Sees("Please come back soon"));
  Screens::Save(app, "widgets-popup");
  ASSERT_TRUE(ui.Press("Ok"));
  app.RunFor(0.6);
  EXPECT_FALSE(notice.IsActiveInHierarchy());

  // The circle is activated directly, where the notice goes through its controller's Show. TabB is
  // still part of the sheet and its neighbour took a press earlier, so the failed tap shows that
  // the circle stops input to what lies under it.
  sheet.Find("Loading")->GetGameObject().SetActive(true);
  app.RunFor(0.6);
  Screens::Save(app, "widgets-loading");
  EXPECT_FALSE(ui.TapIfPossible("TabB")) << "the loading circle lets a press through";
}

// One row for a tool: the button that leads to it, the scene that must be active afterwards, and
// what to do there. The scene name also ends up in the test's name and in the picture's name.
struct ToolScene {
  const char* link;  // on the launcher
  const char* scene;
  // May be empty, for scenes that only need a picture; the test checks before the call, because
  // calling an empty std::function throws.
  std::function<void(UiDriver&)> use;
};

// Holds nothing: the test body builds its own service, rig and driver for a row, so these carry no
// state from one tool to the next.
class ToolScenes : public testing::TestWithParam<ToolScene> {};

// Each tool as a developer finds it: opened from the launcher, and put to use a little.
TEST_P(ToolScenes, FromTheLauncher) {
  const ToolScene& tool = GetParam();
  // Declared before the rig, so it is destroyed after it: the peer's app is given a transport made
  // by this service.
  LocalService service(":memory:", 1, LocalService::Trust::Everyone);  // as the one that the launcher starts
  TestMatch rig({.link = {.roundTrip = 0.05}});
  RigPeer& peer = rig.AddPeer("dev", {"launcher", "debug_room", "match"});
  Screens::Prepare(*peer.app);
  peer.app->Provide<HttpTransport>(service.MakeTransport());
  // The driver is handed a frame function because this app is one peer of a rig. Waiting on the
  // interface then steps the whole rig instead of the one app alone.
  UiDriver ui(*peer.app, [&] { rig.RunFrame(); });
  // A row whose link has no text presses nothing and stays in the scene the peer starts with.
  if (*tool.link) {
    ASSERT_TRUE(ui.Press(tool.link));
  }
  // Loading takes frames, so the rig runs on before the active scene is compared. A mismatch does
  // not end the test: the picture is still taken, under the name of the expected scene.
  rig.RunFor(2);
  EXPECT_EQ(peer.app->Get<Scenes>().ActiveName(), tool.scene);
  if (tool.use) tool.use(ui);
  rig.RunFor(0.5);
  Screens::Save(*peer.app, fmt::format("tool-{}", tool.scene));
}

const ToolScene kToolScenes[] = {
    {"", "launcher", nullptr},
    {"Start", "debug_room",
     [](UiDriver& ui) {
       ui.Press("Picker/GunBoy");
       ui.Press("Abilities/Normal");
     }},
    {"MapEditor", "map_editor",
     [](UiDriver& ui) {
       for (const KeyCode key : {KeyCode::D, KeyCode::W, KeyCode::Alpha4, KeyCode::E, KeyCode::D, KeyCode::Tab,
                                 KeyCode::Alpha2, KeyCode::W})
         ui.TapKey(key);
     }},
    {"SpawnTesters", "spawn_testers", [](UiDriver& ui) { ui.Press("AddScore"); }},
    {"PredictedSpawn", "predicted_spawn", [](UiDriver& ui) { ui.TapKey(KeyCode::Space); }},
    {"ModelTests", "model_tests", [](UiDriver& ui) { ui.Press("More"); }},
    {"DebugAids", "debug_aids", nullptr},
    {"Wiring", "wiring", [](UiDriver& ui) { ui.Press("Invokers"); }},
    {"BackendCheats", "backend_cheats", [](UiDriver& ui) { ui.Press("AddCoins"); }},
};
// GoogleTest accepts only letters, digits and underscores in these names and wants them unique, so
// a scene can have one row here and its name has to keep to those characters.
INSTANTIATE_TEST_SUITE_P(Gallery, ToolScenes, testing::ValuesIn(kToolScenes),
                         [](const auto& tool) { return std::string(tool.param.scene); });

}  // namespace
}  // namespace tovake
