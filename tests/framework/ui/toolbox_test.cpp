// Small components, most of them used by no shipped scene: each is placed and wired from data, and seen to act.
#include "framework/core/settings/game_settings.h"
#include "framework/core/settings/localization.h"
#include "framework/ui/views/view_navigation.h"
#include "framework/ui/widgets/layout_components.h"
#include "framework/ui/widgets/text_components.h"
#include "framework/ui/widgets/toggles.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/particle_system.h"
#include "platform/graphics/screen.h"
#include "platform/graphics/trail_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/engine/canvas_test.h"
#include "support/engine/fake_audio_device.h"
#include "support/engine/recording_graphics.h"

namespace tovake {
namespace {

using testing::ElementsAre;

// Gives each test a main camera, recorded graphics and a recorded list of sounds. Screen elements
// go in with Show and world objects with Place.
class Toolbox : public CanvasTest {
 protected:
  // The tag lets Camera::Main find it. From z = -10 it looks at the origin, around which the tests
  // place their objects.
  Toolbox() { app.Spawn("{name: Camera, tag: MainCamera, position: [0, 0, -10], components: {Camera: {}}}"); }

  // As Show, but in the world.
  void Place(const std::string& children) {
    // The text follows the children key, so its entries must be indented. The one frame lets the
    // components start before a test looks at them.
    app.Spawn("children:\n" + children);
    app.RunFrames(1);
  }

  RecordingGraphics& graphics = RecordingGraphics::Install();
  FakeAudioDevice& audio = FakeAudioDevice::Provide();
};

TEST_F(Toolbox, AToggleDrivesItsLookASettingAndAView) {
  app.Spawn("extends: templates/audio/manager");
  // One press has to reach every part wired here. The binder is reversed, so switching on stores
  // false. ChangeColor gets index 9 although there are two colours, and must still give the last
  // one, black. The view controller toggle opens Page, which fades, grows and turns at once and
  // then sets its own text to ready.
  Show(R"(
  Switch:
    components:
      RectTransform: {anchor: Top, size: 80}
      Image: {}
      Text: {}
      Toggle:
        onValueChanged: [ToggleChangeSprite.OnToggleValueChanged, ToggleChangeText.OnToggleValueChanged,
                         ToggleEventExtension.OnToggleValueChanged, GameSettingsBinder_Toggle.UpdateSettings]
      ToggleChangeSprite: {toggle: ., targetGraphic: ., spriteOn: art/ui/ring, spriteOff: art/ui/circle}
      ToggleChangeText: {toggle: ., targetText: ., textOn: "on", textOff: "off"}
      ToggleEventExtension: {valueOnEvent: [{call: ChangeTextColor.ChangeColor, with: 9}]}
      ChangeTextColor: {targetText: ., colors: ["#f00", "#000"]}
      GameSettingsBinder_Toggle: {settingsField: Vibration, isReverse: true}
      ToggleValueChangedSound: {clipOn: sounds/ui/toggle_on, clipOff: sounds/ui/toggle_off}
      ViewControllerToggle: {toggle: ., viewController: ../Page}
  Page:
    components:
      ViewController: {view: View}
      DoFadeViewTransition: {fadeTarget: View}
      DoScaleViewTransition: {viewReadyScale: 0}
      DoRotateViewTransition: {viewReadyAnglesOffset: [0, 0, 90]}
      ViewControllerLifeCycleEvents: {viewController: ., viewReadyEvent: [{call: View/Text.SetText, with: ready}]}
    children: {View: {components: {Image: {}, Text: {}}}}
)");
  EXPECT_THAT(ui.VisibleTexts(), ElementsAre("off"));

  ui.Press("Switch");
  // At 0.25 seconds the opening is half done: alpha is 0.5, the scale is halfway from 0 to 1, and
  // 45 of the 90 degrees remain.
  app.RunFor(0.25);
  EXPECT_NEAR(The<Image>("View").color.a, 0.5f, 0.06f);
  EXPECT_NEAR(The<Transform>("View").LocalScale().x, 0.5f, 0.06f);
  EXPECT_NEAR(Angle(The<Transform>("View").LocalRotation(), Quat()), 45, 6);

  // The text ready is set by the view's own event, so seeing it shows that the three transitions
  // have ended.
  app.RunFor(0.4);
  EXPECT_THAT(ui.VisibleTexts(), ElementsAre("on", "ready"));
  EXPECT_EQ(The<Image>("Switch").sprite->name, "ring");
  EXPECT_EQ(The<Text>("Switch").color, kBlack);
  EXPECT_FALSE(GameSettingsManager::Get<bool>(GameSettings::Field::Vibration));
  EXPECT_THAT(audio.started, ElementsAre("toggle_on"));
}

TEST_F(Toolbox, ButtonsAndSlidersDriveViewsTweenersAndSettings) {
  app.Spawn("extends: templates/audio/manager");
  // The click does two things: it moves Steps on to its next view and starts the colour tween.
  // When the tween completes, its event switches off the button's own object, so the button
  // removes itself after 0.1 seconds. Slider and loading view are independent of that chain.
  Show(R"(
  Next:
    components:
      RectTransform: {anchor: Top, size: 80}
      Image: {}
      HoldButton: {onClick: [../Steps/UISequentialViewsController.SwitchNextView, AutoColor.StartTween]}
      ButtonClickSound: {clip: sounds/ui/click}
      AutoColor: {image: ., endColor: "#000", duration: 0.1}
      AutoTweenerLifeCycleEvents: {autoTweener: ., TweenCompletedEvent: [{call: GameObject.SetActive, with: false}]}
  Volume:
    components:
      RectTransform: {anchor: Bottom, size: 80}
      Slider: {onValueChanged: [GameSettingsBinder_Float.UpdateSettings]}
      GameSettingsBinder_Float: {settingsField: MusicVolume}
  Steps:
    components: {UISequentialViewsController: {view: ., viewControllers: [One, Two]}}
    children:
      One: {components: {ViewController: {view: View}}, children: {View: {active: false, components: {Text: {text: one}}}}}
      Two: {components: {ViewController: {view: View}}, children: {View: {active: false, components: {Text: {text: two}}}}}
  Loading:
    components: {LoadingViewController: {view: View, stateContents: [View/Busy, View/Failed]}}
    children:
      View:
        active: false
        children:
          Busy: {components: {Text: {text: busy}, LoadingViewStateContent: {state: Loading}}}
          Failed: {components: {Text: {text: failed}, LoadingViewStateContent: {state: Failed}}}
)");
  The<ViewController>("Steps").Show();
  // The state chooses which content is shown. View holds both texts, but busy alone may be visible
  // while the state is Loading.
  The<LoadingViewController>("Loading").Show(LoadingViewController::State::Loading);
  app.RunFor(0.1);
  EXPECT_THAT(ui.VisibleTexts(), ElementsAre("one", "busy"));

  // Taken before the press, because the button's object is inactive by the time its colour is
  // read.
  const Image& face = The<Image>("Next");
  ui.Press("Next");
  // Changing the state of an open view swaps busy for failed without closing it.
  The<LoadingViewController>("Loading").ChangeState(LoadingViewController::State::Failed);
  app.RunFor(0.3);
  EXPECT_THAT(ui.VisibleTexts(), ElementsAre("two", "failed"));
  EXPECT_THAT(audio.started, ElementsAre("click"));
  EXPECT_EQ(face.color, kBlack);
  EXPECT_FALSE(ui.Find("Next"));

  // The press lands in the middle of the slider, which gives 0.5; the binder stores the value
  // within the same call.
  ui.Press("Volume");
  EXPECT_FLOAT_EQ(GameSettingsManager::Get<float>(GameSettings::Field::MusicVolume), 0.5f);
}

TEST_F(Toolbox, ObjectsComeAndGoByThemselves) {
  // The times are chosen to lie inside half a second. Guest appears after 0.2 seconds and the puff
  // lasts 0.3. The clip is 1 second long but starts at 0.7, so it also ends after 0.3.
  Place(R"(
  Late:
    components: {DelayActivateGameObject: {delay: 0.2, obj: Guest}}
    children: {Guest: {active: false, components: {DeactivateOnDisable: {}}}}
  Lottery:
    components: {ActivateRandomGameObject: {objectList: [A, B]}}
    children: {A: {active: false}, B: {active: false}}
  Puff: {components: {ParticleSystem: {sprite: art/ui/sparkle, duration: 0.3}, AutoDestroyParticleSystem: {targetParticleSystem: .}}}
  Flourish:
    components:
      ClipPlayer: {clip: {tracks: {Arm: {position: {0: 0, 1: 1}}}}}
      AnimationTimeModifier: {initialSampleTime: 0.7}
      DestroyObjectOnAnimationEnd: {}
)");
  // First the state before any timer has run out, so that the later check proves a change and not
  // just the starting state.
  EXPECT_TRUE(!ui.Find("Guest") && ui.Find("Puff") && ui.Find("Flourish"));
  // Two negated lookups that differ mean that exactly one of A and B was switched on, whichever
  // the draw chose.
  EXPECT_NE(!ui.Find("Lottery/A"), !ui.Find("Lottery/B"));
  app.RunFor(0.5);
  EXPECT_TRUE(ui.Find("Guest") && !ui.Find("Puff") && !ui.Find("Flourish"));

  GameObject& late = *ui.Find("Late");
  // Guest switched itself off when its parent was disabled. Without that it would be visible again
  // together with Late; now it has to wait for the delay once more.
  late.SetActive(false);
  late.SetActive(true);
  EXPECT_FALSE(ui.Find("Guest"));
}

TEST_F(Toolbox, RenderersAndEffectsAreDriven) {
  Place(R"(
  Flip:
    components:
      MeshRenderer: {mesh: {shapes: [quad 1 1]}}
      SimpleTextureAnimator: {targetRenderer: ., frames: [art/ui/circle, art/ui/ring], loop: false}
      TextureOffsetScroller: {scrollSpeed: [1, 0]}
  Sized:
    components:
      SpriteRenderer: {sprite: art/ui/circle}
      SpriteRendererResizer: {sr: ., referenceSize: 256}
      LifeCycleEventInvoker: {enabledEvent: [SpriteRendererResizer.Initialize]}
  Sparks:
    components:
      ParticleSystem: {sprite: art/ui/sparkle, rate: 100, looping: true, playOnAwake: false}
      VfxGraphPlayRateSetter: {vfx: ., playRate: 0.2}
      ResetParticleSystemOnEnable: {target: .}
  Dancer:
    components:
      Animator: {controller: {layers: [{states: {Idle: {}, Dance: {}}}]}}
      PlayAnimatorOnStart: {animator: ., stateName: Dance}
  Ghost: {components: {MouseFollower: {mainCam: ../Eye, positionMode: World, camDistance: 4}}}
  Eye: {position: [0, 0, 50], components: {Camera: {}}}
  Sign: {position: [10, 0, -10], components: {FacingCamera: {}, Canvas: {mode: World}, AutoAssignCanvasCamera: {}}}
)");
  // The pointer is put at the middle of the 1280 by 720 screen, so the object that follows it must
  // lie on the axis of its camera.
  ui.Send({.kind = InputEvent::Kind::PointerMove, .position = {640, 360}});
  app.RunFor(0.5);
  const Material& flipped = The<Renderer>("Flip").GetMaterial();
  // Without looping, the animator stops at its second and last frame.
  EXPECT_EQ(flipped.mainTexture->name, "ring");
  // A scroll speed of 1 for half a second moves the offset by 0.5.
  EXPECT_NEAR(flipped.textureOffset.x, 0.5f, 0.06f);
  EXPECT_EQ(The<Transform>("Sized").LocalScale(), Vec3(2, 2, 1));
  // A rate of 100 slowed to 0.2 for 0.5 seconds gives 10 particles. The system does not play on
  // waking, so there would be none had the reset on enabling not started it.
  EXPECT_NEAR(The<ParticleSystem>("Sparks").Particles().size(), 10, 2);
  EXPECT_EQ(The<Animator>("Dancer").GetCurrentStateInfo().name, "Dance");
  // The follower is tied to Eye, not to the main camera: 4 units in front of z = 50 is 54.
  EXPECT_LT(Distance(The<Transform>("Ghost").Position(), {0, 0, 54}), 0.01f);
  // The sign stands 10 units to the side of the main camera at the same depth, so to face it the
  // sign must look along x. Either direction is accepted.
  EXPECT_NEAR(std::abs(The<Transform>("Sign").Forward().x), 1, 0.001f);
  // The scene has two cameras; the canvas must be given the tagged one and not Eye.
  EXPECT_EQ(The<Canvas>("Sign").worldCamera, Camera::Main());
}

TEST_F(Toolbox, AFixedLabelFollowsTheLanguage) {
  // The table has a Backwards column and no English one. The designed text serves as the key, so
  // going back to English shows PLAY again.
  app.AddFile("resources/LocalizationData/Trial.csv", "Key,Backwards\nPLAY,YALP\n");
  Show("  Play: {extends: templates/ui/button, with: {text: PLAY}}");
  LocalizationManager::instance().ChangeLanguage("Backwards");
  EXPECT_EQ(ui.TextOf("Play"), "YALP");
  LocalizationManager::instance().ChangeLanguage("English");
  EXPECT_EQ(ui.TextOf("Play"), "PLAY");
}

TEST_F(Toolbox, EachOfTheseHasActedAfterHalfASecond) {
  app.Spawn("extends: templates/audio/manager");
  // Files used by some of the cases. They are added before the loop, because a case loads them
  // while it is being spawned.
  app.AddFile("strip.svg", R"(<svg width="512" height="128"></svg>)");
  app.AddFile("skin", "type: Material");
  const auto near = [](Vec3 a, Vec3 b) { return Distance(a, b) < 0.07f; };
  // The object is looked up at each call and not once, because every case makes a new one of this
  // name.
  const auto place = [&]() -> Transform& { return The<Transform>("It"); };
  const auto label = [&] { return The<Text>("It").text; };
  // The list of sounds grows over all the cases, so the count must be exactly 1: a clip that
  // played twice fails as well as one that did not play.
  const auto heard = [&](const char* clip) { return std::ranges::count(audio.started, clip) == 1; };

  // Each case pairs the components put on It with a test of what they did. Some values come from
  // the half second: 180 degrees a second turns the object by 90, so forward becomes x, and a fade
  // to 0.5 has reached 0.25. Others come from the 16:9 screen, which is twice as wide for its
  // height as 8:9 and so doubles the scale. For the pages, Initialize makes three and the next
  // page is the child at index 1.
  const std::pair<const char*, std::function<bool()>> cases[] = {
      {"AutoDestroy: {duration: 0.3}", [&] { return !ui.Find("It"); }},
      {"AutoDeactivate: {duration: 0.3}", [&] { return !ui.Find("It"); }},
      {"AutoRotate: {angles: [0, 180, 0]}", [&] { return near(place().Forward(), {1, 0, 0}); }},
      {"CameraFacingBillboard: {}", [&] { return near(place().Forward(), {0, 0, -1}); }},
      {"TransformSync: {target: ../Other, syncPosition: true, syncScaling: true}",
       [&] { return near(place().Position(), {1, 2, 3}) && near(place().LocalScale(), Vec3(2)); }},
      {"TransformScaleAspectRatioController: {aspectRatioWidth: 8, aspectRatioHeight: 9}",
       [&] { return near(place().LocalScale(), Vec3(2)); }},
      {"Camera: {}, CameraViewportRatioController: {aspectType: Height}",
       [&] { return The<Camera>("It").PixelRect().min == Vec2(400, 0); }},
      {"FrameRateSetter: {frameRate: 24}", [&] { return app.targetFrameRate == 24; }},
      {"CanvasGroup: {}, AutoFadeTween: {canvasGroup: ., endAlpha: 0.5, autoStartOnEnabled: true}",
       [&] { return std::abs(The<CanvasGroup>("It").alpha - 0.25f) < 0.03f; }},
      {"Text: {}, CreationEventInvoker: {targetEvent: [SelectableObject.OnSelected]}, "
       "SelectableObject: {SelectedEvent: [{call: Text.SetText, with: chosen}]}",
       [&] { return label() == "chosen"; }},
      {"Text: {}, UIFormattedText: {uiText: ., format: 'Level {0}'}, UITextLabel: {label: .}, "
       "FirstFrameEventInvoker: {targetEvent: [{call: UIFormattedText.SetText, with: two}]}",
       [&] { return The<UITextLabel>("It").label->GetText() == "Level two"; }},
      {"Text: {}, LoadingViewStateContent: {state: Failed}, LoadingViewController: {stateContents: [.]}, "
       "FirstFrameEventInvoker: {targetEvent: [{call: LoadingViewController.ShowState, with: Failed}]}",
       [&] { return The<ViewController>("It").viewState == ViewState::Ready; }},
      {"ToggleGroup: {}, PagingPanelController: {pageTogglePrefab: templates/page, pageToggleGroup: .}, "
       "FirstFrameEventInvoker: {targetEvent: [{call: PagingPanelController.Initialize, with: 3}, "
       "PagingPanelController.GoToNextPage]}",
       [&] { return place().GetChild(1).GetComponent<PageToggle>()->IsOn(); }},
      {"ToonShadeHelper: {mats: [skin], secondShadeColor: '#000'}, "
       "CreationEventInvoker: {targetEvent: [ToonShadeHelper.SetupShadeColor]}",
       [&] { return LoadAsset<Material>("skin")->secondShadeColor == kBlack; }},
      {"MeshRenderer: {mesh: {shapes: [quad 1 1]}, materials: [skin, {mainTexture: strip}]}, "
       "AnimatedTextureOffset: {jointController: ../Other, useMaterialIndex: true, materialIndex: 1}, "
       "MultipleAnimatedTextureOffsetController: {textureOffsets: [.]}",
       [&] { return The<Renderer>("It").materials[1]->textureOffset == Vec2(0.5f, 0); }},
      {"AudioSource: {pitch: 2}, AudioRandomPitch: {}",
       [&] { return std::abs(The<AudioSource>("It").pitch - 1) <= 0.1f; }},
      {"PlaySoundOnEnable: {clip: sounds/ui/click}", [&] { return heard("click"); }},
      {"PlaySoundAtPointOnEnable: {clip: sounds/combat/hit}", [&] { return heard("hit"); }},
  };
  app.AddFile("templates/page", "components: {PageToggle: {}}");
  // The cases share one app and run one after another, so the state they leave, such as the frame
  // rate, lasts into those that follow.
  for (const auto& [components, hasActed] : cases) {
    // Doubled braces print as single ones. The components are passed as an argument and are not
    // read as a format, so their own braces stay as written. Other is a fixed target for the cases
    // that follow something.
    GameObject& root = app.Spawn(
        fmt::format("children: {{It: {{components: {{{}}}}}, Other: {{position: [1, 2, 3], scale: 2}}}}", components));
    app.RunFor(0.5);
    EXPECT_TRUE(hasActed()) << components;
    // With this object inactive, the next lookup of It finds the new one, and no timer or sound of
    // this case runs on.
    root.SetActive(false);
  }
}

// A label over a hero near the top of the view comes down to the margin, and goes back up with the hero.
TEST_F(Toolbox, AWorldLabelStaysBelowTheTopOfTheScreen) {
  Place("  Hero: {children: {Label: {position: [0, 1, 0], components: {ScreenLabelPlacement: {topMargin: 100}}}}}");
  const Camera& camera = *Camera::Main();
  // Screen height grows upwards, so the distance is taken from the upper edge and scaled to a
  // screen 720 high, the units of topMargin.
  const auto fromTop = [&] {
    const Vec3 seen = camera.WorldToScreenPoint(The<Transform>("Label").Position());
    return (camera.PixelRect().max.y - seen.y) * 720 / camera.PixelRect().Size().y;
  };
  const Vec2 size = camera.PixelRect().Size();
  ASSERT_EQ(size.y * 1280, size.x * 720) << "the margin is measured on a screen of the designed shape";
  // Read before the hero moves, because every later position must keep this depth: the label may
  // shift across the view but not towards the camera or away from it.
  const Vec3 restingDepth = camera.WorldToScreenPoint(The<Transform>("Label").Position());

  // Heroes low on the screen, near the top, just above it, and far above it, out of view, where the label stays too.
  for (const float heroHeight : {0.0f, 2.0f, 3.0f, 30.0f, -1.0f}) {
    The<Transform>("Hero").SetPosition({0, heroHeight, 0});
    app.RunFrames(1);
    // This is where the label would be if nothing moved it, 1 unit over the hero. It is negative
    // once that point is above the screen.
    const float rest = (camera.PixelRect().max.y - camera.WorldToScreenPoint({0, heroHeight + 1, 0}).y) * 720 / size.y;
    // A label that would rest 40 from the top is brought down to 100, and one at 250 stays there.
    // One more than 100 above the screen is left at its place, out of view, so that it does not
    // hang at the edge for a hero who cannot be seen. The last height, -1, checks that the label
    // goes down again with its hero.
    EXPECT_NEAR(fromTop(), rest < -100 ? rest : std::max(rest, 100.0f), 0.5f) << heroHeight;
    EXPECT_NEAR(camera.WorldToScreenPoint(The<Transform>("Label").Position()).z, restingDepth.z, 0.01f) << heroHeight;
  }
}

// Of two names that would overlap, the one higher on the screen rises clear of the other, which keeps its place; near
// the top bar it makes way downwards instead; apart, both rest. A far one is drawn no smaller than its smallest scale.
TEST_F(Toolbox, NamesOverNearbyHeroesStandClearOfEachOtherAndReadable) {
  // At a scale of 0.02 the footprint of 96 by 58 units is 1.92 by 1.16 in the world, so labels 0.2
  // and 0.3 apart overlap.
  const char* label = "{position: [0, 1, 0], scale: 0.02, components: {ScreenLabelPlacement: {footprint: [96, 58]}}}";
  Place(fmt::format("  Near: {{children: {{Label: {}}}}}\n  Far: {{position: [0.2, 0.3, 0], children: {{Label: {}}}}}",
                    label, label));
  const Camera& camera = *Camera::Main();
  const auto seen = [&](const char* path) { return camera.WorldToScreenPoint(The<Transform>(path).Position()); };
  const auto fromTop = [&](const char* path) { return camera.PixelRect().max.y - seen(path).y; };
  // Gives the pixels that one label unit, 0.02 in the world, covers at a point. It measures along
  // the camera's up direction, so it holds at any depth.
  const auto pixelsOfAUnit = [&](Vec3 at) {
    return camera.WorldToScreenPoint(at + camera.GetTransform().Up() * 0.02f).y - camera.WorldToScreenPoint(at).y;
  };
  const float footprintHeight = 58 * pixelsOfAUnit({0, 1, 0});

  EXPECT_LT(Distance(seen("Near/Label"), camera.WorldToScreenPoint({0, 1, 0})), 0.01f);
  // Far began just 0.3 higher, which is 15 units. It must be raised until the centres are a whole
  // footprint, 58 units, apart, and no further.
  EXPECT_NEAR(seen("Far/Label").y - seen("Near/Label").y, footprintHeight, 0.05f);
  EXPECT_NEAR(seen("Far/Label").z, seen("Near/Label").z, 0.001f);

  // Moved 5 to the side, Far no longer meets Near, so it must return to its own place, 1 unit over
  // the hero at 0.3.
  The<Transform>("Far").SetPosition({5, 0.3f, 0});
  app.RunFrames(1);
  EXPECT_LT(Distance(seen("Far/Label"), camera.WorldToScreenPoint({5, 1.3f, 0})), 0.01f);

  // Both labels would now rest at or above the margin. The checks leave open which of them goes
  // lower: they ask that both keep below the margin and that they stand a full footprint apart.
  for (const char* path : {"Near/Label", "Far/Label"}) The<ScreenLabelPlacement>(path).topMargin = 100;
  The<Transform>("Near").SetPosition({0, 3, 0});
  The<Transform>("Far").SetPosition({0.2f, 3.3f, 0});
  app.RunFrames(1);
  EXPECT_GE(fromTop("Near/Label"), 99.99f);
  EXPECT_GE(fromTop("Far/Label"), 99.99f);
  EXPECT_GE(std::abs(fromTop("Far/Label") - fromTop("Near/Label")), footprintHeight - 0.05f);

  The<ScreenLabelPlacement>("Far/Label").smallestScale = 0.8f;
  // Far is now 70 units from the camera, where its own scale would make a unit smaller than 0.8
  // pixels, so the smallest scale has to enlarge it.
  The<Transform>("Far").SetPosition({5, 0, 60});
  app.RunFrames(1);
  const Vec3 far = The<Transform>("Far/Label").Position();
  // Uses the label's present world scale and not 0.02, so it measures the size as drawn, in pixels
  // for one label unit.
  const float drawn =
      camera.WorldToScreenPoint(far + camera.GetTransform().Up() * The<Transform>("Far/Label").WorldScale().y).y -
      camera.WorldToScreenPoint(far).y;
  EXPECT_NEAR(drawn, 0.8f, 0.01f) << "pixels for one of its units, on a screen of the designed size";
  The<Transform>("Far").SetPosition({5, 0, 0});
  app.RunFrames(1);
  // Compared exactly: the enlarged scale must be undone from the stored original, as scaling back
  // by a factor could leave a rounding error.
  EXPECT_EQ(The<Transform>("Far/Label").LocalScale(), Vec3(0.02f));

  // A hero half out of view at a side keeps the whole of its name on the screen.
  The<Transform>("Far").SetPosition({-6.5f, 0, 0});
  app.RunFrames(1);
  // Half of the footprint's 96 units is 48, so with its centre this far from the left edge the
  // label just touches it.
  EXPECT_NEAR(seen("Far/Label").x - camera.PixelRect().min.x, 48 * pixelsOfAUnit({-6.5f, 1, 0}), 0.05f);
}

// Numbers that pop up over one hero, one after another at the same place (here in the order they are made), stand in a
// column over its name: the newest at its place, the older ones higher, in the order they came.
TEST_F(Toolbox, NumbersOverAHeroStackOverItsNameNewestLowest) {
  // The three numbers share one place, 30 units over the name, and they yield while the name does
  // not. They are made in the order First, Second, Third, so Third is the newest.
  Place(R"(
  Hero:
    children:
      Name: {position: [0, 1, 0], scale: 0.02, components: {ScreenLabelPlacement: {footprint: [96, 52]}}}
      Numbers:
        position: [0, 1, 0]
        scale: 0.02
        components: {Canvas: {mode: World}}
        children:
          First: {position: [0, 30, 0], components: {ScreenLabelPlacement: {footprint: [46, 30], yields: true}}}
          Second: {position: [0, 30, 0], components: {ScreenLabelPlacement: {footprint: [46, 30], yields: true}}}
          Third: {position: [0, 30, 0], components: {ScreenLabelPlacement: {footprint: [46, 30], yields: true}}})");
  const Camera& camera = *Camera::Main();
  const auto seen = [&](const char* path) { return camera.WorldToScreenPoint(The<Transform>(path).Position()).y; };
  // Pixels covered by one label unit at the depth of the labels. The distances below are then in
  // the same units as the footprints.
  const float unit = camera.WorldToScreenPoint({0, 1.02f, 0}).y - camera.WorldToScreenPoint({0, 1, 0}).y;
  const float name = seen("Hero/Name");
  // At 30 units over the name it would cover it, so the newest rises clear: the name takes 26 units and the number 15.
  EXPECT_NEAR(seen("Hero/Numbers/Third") - name, (26 + 15) * unit, 0.05f);
  // Each older number stands one footprint height of 30 higher. Over the name the centres are at
  // 41, 71 and 101 units.
  EXPECT_NEAR(seen("Hero/Numbers/Second") - seen("Hero/Numbers/Third"), 30 * unit, 0.05f);
  EXPECT_NEAR(seen("Hero/Numbers/First") - seen("Hero/Numbers/Second"), 30 * unit, 0.05f);

  // Once the newest has gone, the others stay where the player has been reading them.
  The<Transform>("Hero/Numbers/Third").GetGameObject().SetActive(false);
  app.RunFrames(1);
  // The place at 41 units is free now, but Second must stay at 71 and not drop while it is being
  // read.
  EXPECT_NEAR(seen("Hero/Numbers/Second") - name, (26 + 15 + 30) * unit, 0.05f);

  // Near the top bar the name keeps its place under it, and a number that has no room above steps aside.
  for (const char* path : {"Hero/Name", "Hero/Numbers/First", "Hero/Numbers/Second"}) {
    The<ScreenLabelPlacement>(path).topMargin = 100;
  }
  // The name rests where one number fits over it under the margin, but not two.
  const float highest = camera.PixelRect().max.y - 100 * camera.PixelRect().Size().y / 720;
  // Finds the world height at which the name rests 55 units below the margin. Pixels divided by
  // unit are label units, and times 0.02 they are world units. One number at 41 units fits within
  // 55, but a second at 71 does not.
  const float nameHeight = 1 + (highest - 55 * unit - camera.WorldToScreenPoint({0, 1, 0}).y) * 0.02f / unit;
  // The name is 1 unit over its hero, so the hero goes 1 lower than the height wanted for the
  // name.
  The<Transform>("Hero").SetPosition({0, nameHeight - 1, 0});
  app.RunFrames(1);
  const float restingName = camera.WorldToScreenPoint({0, nameHeight, 0}).y;
  EXPECT_NEAR(seen("Hero/Name"), restingName, 0.05f);
  EXPECT_NEAR(seen("Hero/Numbers/Second") - restingName, (26 + 15) * unit, 0.05f);
  const Vec3 first = camera.WorldToScreenPoint(The<Transform>("Hero/Numbers/First").Position());
  EXPECT_NEAR(first.y - restingName, (26 + 15) * unit, 0.05f);
  // First keeps the same height as Second and stands beside it, one number's width of 46 units
  // away. Either side will do, hence the absolute value.
  EXPECT_NEAR(std::abs(first.x - camera.WorldToScreenPoint({0, nameHeight, 0}).x), 46 * unit, 0.05f);
}

// A screen over the fight hides the labels over the world, and those that come into view behind it, until the last
// such screen goes.
TEST_F(Toolbox, TheLabelsStayHiddenWhileAScreenOverTheFightShows) {
  Place(R"(
  Before: {components: {Canvas: {mode: World}, ScreenLabelPlacement: {}}}
  Later: {components: {Canvas: {mode: World}, ScreenLabelPlacement: {}}}
  Prompt: {components: {HideScreenLabelsOnEnable: {}}}
  Verdict: {components: {HideScreenLabelsOnEnable: {}}})");
  // The references are taken while the objects are active, because a lookup may not find them once
  // they are switched off. They stay valid, as nothing here is destroyed.
  GameObject& prompt = The<Transform>("Prompt").GetGameObject();
  GameObject& verdict = The<Transform>("Verdict").GetGameObject();
  GameObject& later = The<Transform>("Later").GetGameObject();
  const Canvas& before = The<Canvas>("Before");
  const Canvas& laterCanvas = The<Canvas>("Later");
  later.SetActive(false);
  prompt.SetActive(false);
  verdict.SetActive(false);
  // Both screens were active when the scene was placed. Switching them off must have brought the
  // label back, so this also checks the starting point of the steps that follow.
  EXPECT_TRUE(before.IsEnabled());

  prompt.SetActive(true);
  EXPECT_FALSE(before.IsEnabled());
  // The two screens overlap in time. Hiding therefore has to be counted and not merely switched,
  // or the first to go would uncover the labels.
  verdict.SetActive(true);
  // This label comes into view while the screens show, so it has to be hidden on arrival; it was
  // not there to be hidden when they opened.
  later.SetActive(true);
  EXPECT_FALSE(laterCanvas.IsEnabled());
  prompt.SetActive(false);
  EXPECT_FALSE(before.IsEnabled()) << "the verdict still shows";
  EXPECT_FALSE(laterCanvas.IsEnabled());

  // The last screen goes, and both labels must return: the one that was hidden and the one that
  // arrived hidden.
  verdict.SetActive(false);
  EXPECT_TRUE(before.IsEnabled());
  EXPECT_TRUE(laterCanvas.IsEnabled());
}

// In a scrum each number stays by its own hero: nearer the place of its hero's numbers than of another's, over no
// hero's name even when it has risen, and a few rows from its place at most. Those that find no room so near, the
// oldest, wait undrawn until others have gone.
TEST_F(Toolbox, NumbersInAScrumStayByTheirOwnHeroOrWait) {
  // Builds the YAML of one hero with its name and the given count of numbers. The numbers are
  // called N0, N1 and so on from the oldest to the newest, so an index also tells the age.
  const auto hero = [](const char* name, float height, int numbers) {
    std::string yaml = fmt::format(R"(
  {}:
    position: [0, {}, 0]
    children:
      Name: {{position: [0, 1, 0], scale: 0.02, components: {{ScreenLabelPlacement: {{footprint: [96, 52]}}}}}}
      Numbers:
        position: [0, 1, 0]
        scale: 0.02
        components: {{Canvas: {{mode: World}}}}
        children:)",
                                   name, height);
    for (int i = 0; i < numbers; ++i) {
      // The leading line break and indent make each number an entry under children. A rise of 20
      // units means that the room over a number must be free as well.
      yaml += fmt::format(
          "\n          N{}: {{position: [0, 30, 0], components: {{ScreenLabelPlacement: {{footprint: [46, 30], "
          "rise: 20, yields: true}}}}}}",
          i);
    }
    return yaml;
  };
  // The far hero's name rests just over the room of one row of the near one's numbers, and of its rise.
  Place(hero("Near", 0, 8) + hero("Far", 2.1f, 1));
  const Camera& camera = *Camera::Main();
  // The depth is dropped, because the distances here are measured on the screen alone.
  const auto seen = [&](const std::string& path) {
    return Vec2(camera.WorldToScreenPoint(The<Transform>(path).Position()));
  };
  const float unit = camera.WorldToScreenPoint({0, 1.02f, 0}).y - camera.WorldToScreenPoint({0, 1, 0}).y;
  // Returns the indices of the near hero's drawn numbers and checks the position of each on the
  // way, so every call tests the layout anew.
  const auto drawnNumbers = [&] {
    std::vector<int> drawn;
    for (int i = 0; i < 8; ++i) {
      const std::string path = fmt::format("Near/Numbers/N{}", i);
      const GameObject* number = ui.Find(path);  // none once it has gone
      // A number that waits stays active but is scaled to 0, so the scale tells whether it is
      // drawn.
      if (!number || number->GetTransform().WorldScale().y == 0) continue;
      drawn.push_back(i);
      const Vec2 at = seen(path);
      // The place meant for numbers is 30 units over the name. It is taken from where the name
      // stands now, since a name may itself have been moved.
      const Vec2 ownSpot = seen("Near/Name") + Vec2(0, 30 * unit);
      EXPECT_LT(Distance(at, ownSpot), Distance(at, seen("Far/Name") + Vec2(0, 30 * unit))) << i;
      // The limit is three rows of 30 and the height of a name, 52: 142 units in all.
      EXPECT_LE(Distance(at, ownSpot), (3 * 30 + 52) * unit + 0.05f) << i;
      for (const char* name : {"Near/Name", "Far/Name"}) {
        const Vec2 over = at - seen(name);
        // Clear to the side means half of both widths, 48 + 23 = 71 units. Clear above means half
        // of both heights, 26 + 15 = 41. Below the name the rise of 20 is added, 61 units, or the
        // number would climb into the name.
        EXPECT_TRUE(std::abs(over.x) >= 71 * unit - 0.05f || over.y >= 41 * unit - 0.05f ||
                    over.y <= -(41 + 20) * unit + 0.05f)
            << i << " covers " << name;
      }
    }
    return drawn;
  };
  // Of eight numbers the newest five find room, and 0 to 2, the oldest, wait. The far hero's
  // single number must be drawn as well.
  EXPECT_THAT(drawnNumbers(), ElementsAre(3, 4, 5, 6, 7));
  EXPECT_GT(The<Transform>("Far/Numbers/N0").WorldScale().y, 0);

  // Three newer numbers go, and that makes room for the three that were waiting: 5 - 3 + 3 is five
  // again, now the oldest ones.
  for (const int gone : {5, 6, 7})
    The<Transform>(fmt::format("Near/Numbers/N{}", gone)).GetGameObject().SetActive(false);
  app.RunFrames(1);
  EXPECT_THAT(drawnNumbers(), ElementsAre(0, 1, 2, 3, 4));
}

// On any shape of screen, a hero on show stays under the piece of the screen that is kept for it.
TEST_F(Toolbox, AThingOnShowStaysUnderItsPieceOfTheScreen) {
  Place(R"(
  UI:
    components: {Canvas: {}}
    children: {Spot: {components: {RectTransform: {anchor: TopRight, position: [-100, -50], size: [200, 200]}}}}
  Hero: {position: [0, 0, 5], components: {PlaceUnderScreenRect: {rect: /UI/Spot, screenOffset: [0, -80]}}})");
  const Camera& camera = *Camera::Main();
  // The designed shape, one that is wider and one that is narrower, so that width and height each
  // limit the scale once.
  for (const Vec2Int size : {Vec2Int(1280, 720), Vec2Int(1600, 720), Vec2Int(1024, 768)}) {
    app.Get<Screen>().size = size;
    app.RunFrames(2);
    // The smaller ratio counts. At 1600 by 720 it is 1, and at 1024 by 768 it is 0.8, so the
    // offset of -80 becomes -64 pixels.
    const float scale = std::min(size.x / 1280.0f, size.y / 720.0f);
    const Vec3 seen = camera.WorldToScreenPoint(The<Transform>("Hero").Position());
    EXPECT_LT(Distance(Vec2(seen), WorldRect(The<Transform>("Spot")).Center() + Vec2(0, -80) * scale), 0.5f) << size.x;
    // From z = -10 to 5 is 15. The hero may be shifted across the view, but its depth, and with it
    // its size on the screen, must stay.
    EXPECT_NEAR(seen.z, 15, 0.01f) << size.x;
  }
}

TEST_F(Toolbox, ATrailIsClearedOfTheJumpThatFollowsItsEnabling) {
  // The first round has the component disabled and serves as a control: the point must survive
  // there, or its absence in the second round would prove nothing.
  for (const bool cleared : {false, true}) {
    GameObject& object = app.Spawn(fmt::format(
        "components: {{TrailRenderer: {{}}, ClearTrailOnEnable: {{delayClearTrail: true, enabled: {}}}}}", cleared));
    TrailRenderer& trail = *object.GetComponent<TrailRenderer>();
    // The point stands for the jump after enabling. It is added once the object is already active,
    // so a clearing done at the moment of enabling would miss it and just the delayed one can
    // remove it.
    trail.points = {Vec3(9)};
    app.RunFrames(2);
    EXPECT_EQ(std::ranges::count(trail.points, Vec3(9)) == 0, cleared);
  }
}

TEST_F(Toolbox, ASidewaysDragTurnsAModel) {
  Show(
      "  Stage: {components: {RectTransform: {size: 400}, Image: {}, HoldAndRotateUI: {target: Model, rotateSpeed: "
      "60}}, "
      "children: {Model: {}}}");
  ui.Drag("Stage", {90, 0});
  // The drag has ended, so this far move of the pointer must not turn the model any further. If it
  // did, the angle would not stay at 90.
  ui.Send({.kind = InputEvent::Kind::PointerMove, .position = {0, 0}});
  EXPECT_NEAR(EulerAngles(The<Transform>("Model").LocalRotation()).y, 90, 1);
}

using LateCamera = CanvasTest;

TEST_F(LateCamera, IsFoundByTheComponentsBeforeItInTheScene) {
  // This fixture places no camera of its own. The one in the scene comes last, so the two
  // components before it find none if they look just once, when they are made.
  app.LoadScene(R"(
children:
  Sign: {components: {Canvas: {mode: World}, AutoAssignCanvasCamera: {}}}
  Ghost: {components: {FollowPointerMovement: {offset: [0, 0, 3]}}}
  Camera: {tag: MainCamera, position: [2, 1, -10], components: {Camera: {}}}
)");
  ui.Send({.kind = InputEvent::Kind::PointerMove, .position = {640, 360}});
  EXPECT_TRUE(The<Canvas>("Sign").worldCamera);
  // The pointer is at the middle of the screen, so x and y are those of the camera, 2 and 1, and z
  // comes from the offset of 3.
  EXPECT_LT(Distance(The<Transform>("Ghost").Position(), {2, 1, 3}), 0.01f);
}

}  // namespace
}  // namespace tovake
