/*
 * Turns names of controls into points on the screen and sends input events there, one step per
 * event. Matches looks up active objects by name, ObstacleTo decides whether a press at an
 * object's middle would arrive, and FindReach joins the two for the methods that press, scroll or
 * report. Send runs a frame after each event, so the UI has had a turn before the next one goes
 * out. Methods that look at the scene enter the Application's Scope first, because the helper
 * functions work through App().
 */
#include "support/engine/ui_driver.h"

#include "platform/graphics/screen.h"
#include "platform/text/strings.h"
#include "platform/ui/controls.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "support/engine/test_app.h"

namespace tovake {
namespace {

using Kind = InputEvent::Kind;

// `names` holds the levels still to be found, outermost first. It is passed by value, so
// shortening it for one branch leaves the siblings' view alone. For "Profile/Close", an object
// called Profile hands {"Close"} to its children, and levels in between are passed through
// unchanged.
void CollectMatches(const Transform& at, std::span<const std::string> names, std::vector<GameObject*>& matches) {
  if (!at.GetGameObject().IsActiveInHierarchy()) return;
  // The label's whole text must match, quotes included: 'Ada' does not find "Ada B". What is
  // recorded is the enclosing control, since that takes the press; a label outside any control
  // adds nothing.
  if (const Text* label = at.GetGameObject().GetComponent<Text>(); label && names.front() == "'" + label->text + "'") {
    if (const Selectable* control = label->GetComponentInParent<Selectable>())
      matches.push_back(&control->GetGameObject());
  }
  if (at.GetName() == names.front()) {
    // At the last level the list is not shortened, so objects of the same name further down match
    // as well.
    if (names.size() == 1) {
      matches.push_back(&at.GetGameObject());
    } else {
      names = names.subspan(1);
    }
  }
  // Parents come before their children, which decides what Find returns and what FindReach tries
  // first.
  for (const Transform* child : at.Children()) CollectMatches(*child, names, matches);
}

std::vector<GameObject*> Matches(std::string_view name) {
  std::vector<GameObject*> matches;
  // The split comes before any matching, so a quoted text with a slash in it cannot be found.
  const std::vector<std::string> names = Split(name, '/');
  for (const Transform* root : SceneRoots()) CollectMatches(*root, names, matches);
  return matches;
}

Vec2 ScreenCentreOf(const GameObject& object) {
  const Canvas* canvas = object.GetComponentInParent<Canvas>();
  const Vec3 centre = object.GetTransform().TransformPoint({LocalRect(object.GetTransform()).Center(), 0});
  return WorldToScreen(centre, canvas ? canvas->EventCamera() : nullptr);
}

// Empty when a press at the object's middle reaches it, or a control inside it.
std::string ObstacleTo(const GameObject& object) {
  const Vec2 point = ScreenCentreOf(object);
  if (!Rect{{0, 0}, App().Get<Screen>().size}.Contains(point)) return "is off the screen";
  // The hit names what lies in the way; the target below is the object that would receive the
  // press, and there may be none even where something was hit.
  const CanvasSystem::Item* hit = App().Get<CanvasSystem>().Raycast(point);
  if (!hit) return "takes no pointers there";
  const GameObject* target = App().Get<EventSystem>().TargetAt(point);
  if (!target || !target->GetTransform().IsChildOf(object.GetTransform())) {
    return "is covered: the press meets " + hit->object->DebugName();
  }
  // An object without a Selectable cannot be disabled, so it passes.
  const Selectable* control = target->GetComponent<Selectable>();
  return control && !control->IsInteractable() ? "is disabled" : "";
}

}  // namespace

// The names in the initialisers mean the parameters. The lambda captures a reference to the
// Application itself, so it stays valid after the constructor returns.
UiDriver::UiDriver(Application& app, std::function<void()> step)
    : app(app), step(step ? std::move(step) : [&app] { app.RunFrame(kTestFrameSeconds); }) {
  const Application::Scope scope(app);
  app.Get<CanvasSystem>().Start();
}

// Gives the first match without an obstacle. If all are blocked, the reason is that of the last
// one tried; the initial text remains only when nothing matched.
UiDriver::Reach UiDriver::FindReach(std::string_view control) {
  const Application::Scope scope(app);
  app.Get<CanvasSystem>().Rebuild();
  Reach reach{.obstacle = fmt::format("no active object is called {}", control)};
  for (const GameObject* match : Matches(control)) {
    const std::string obstacle = ObstacleTo(*match);
    if (obstacle.empty()) return {ScreenCentreOf(*match)};
    reach.obstacle = match->DebugName() + " " + obstacle;
  }
  return reach;
}

testing::AssertionResult UiDriver::CanPress(std::string_view control) {
  const Reach reach = FindReach(control);
  // The shift binds tighter than the conditional, so the reason is attached to the failure alone.
  return reach.point ? testing::AssertionSuccess() : testing::AssertionFailure() << reach.obstacle;
}

// Presses only after two looks in a row, one step apart, find the control within reach and at
// nearly the same place, so a panel that is sliding in is not pressed halfway. At least one step
// runs before the press.
bool UiDriver::Hold(std::string_view control, int finger) {
  constexpr float kRestingPixels = 0.5f;
  Reach reach = FindReach(control);
  for (int frame = 0; frame < patience; ++frame) {
    step();
    // The new look is taken after the step and stored, while exchange gives back the previous one.
    // Moving from 100.0 to 100.3 counts as resting, from 100.0 to 104.0 does not.
    const std::optional<Vec2> before = std::exchange(reach, FindReach(control)).point;
    if (before && reach.point && Distance(*before, *reach.point) < kRestingPixels) {
      // Move and Release continue from the position stored here; at() throws for a finger outside
      // 0 to 3.
      Send({.kind = Kind::PointerDown, .pointerId = finger, .position = fingers.at(finger) = *reach.point});
      return true;
    }
  }
  ADD_FAILURE() << "Cannot press " << control << ": " << (reach.point ? "it keeps moving" : reach.obstacle);
  return false;
}

// With no frames the loop in Drag is skipped, division included, which leaves finger down and
// finger up at one point.
bool UiDriver::Press(std::string_view control) { return Drag(control, {}, 0); }

bool UiDriver::Drag(std::string_view control, Vec2 pixels, int frames) {
  if (!Hold(control)) return false;
  // Each frame takes an equal share: 120 pixels over 6 frames are 20 at a time.
  for (int i = 0; i < frames; ++i) Move(pixels / static_cast<float>(frames));
  Release();
  return true;
}

bool UiDriver::Type(std::string_view field, const std::string& text) {
  if (!Press(field)) return false;
  // End comes first so that the whole old text lies before the caret when Control and Backspace
  // delete it.
  TapKey(KeyCode::End);
  SetKey(KeyCode::LeftControl, true);
  TapKey(KeyCode::Backspace);
  SetKey(KeyCode::LeftControl, false);
  Send({.kind = Kind::Text, .text = text});
  return true;
}

bool UiDriver::ScrollTo(std::string_view control) {
  const Application::Scope scope(app);
  for (int frame = 0; frame < patience; ++frame) {
    if (CanPress(control)) return true;
    const GameObject* object = Find(control);
    const ScrollRect* view = object ? object->GetComponentInParent<ScrollRect>() : nullptr;
    // The control may not exist yet or may be outside a scroll view; then only waiting can help.
    if (!view) {
      step();
      continue;
    }
    const Vec2 middle = ScreenCentreOf(view->GetGameObject());
    const Vec2 way = ScreenCentreOf(*object) - middle;
    Send({.kind = Kind::PointerMove, .position = middle});
    // Keeps the view's own axis and reduces it to one unit: (40, -300) in a vertical view becomes
    // (0, -1). The pointer was moved first so that the wheel turns over this view, which makes two
    // steps per round.
    Send({.kind = Kind::Scroll, .scroll = Normalized(way * (view->horizontal ? Vec2(1, 0) : Vec2(0, 1)))});
  }
  ADD_FAILURE() << "Cannot scroll to " << control << ": " << FindReach(control).obstacle;
  return false;
}

// Does not go through Hold, which would wait and report a failure; the control may therefore still
// be moving.
bool UiDriver::TapIfPossible(std::string_view control) {
  const std::optional<Vec2> point = FindReach(control).point;
  if (!point) return false;
  Send({.kind = Kind::PointerDown, .pointerId = 0, .position = fingers[0] = *point});
  Release();
  return true;
}

void UiDriver::Move(Vec2 pixels, int finger) {
  Send({.kind = Kind::PointerMove, .pointerId = finger, .position = fingers.at(finger) += pixels});
}

void UiDriver::Release(int finger) {
  Send({.kind = Kind::PointerUp, .pointerId = finger, .position = fingers.at(finger)});
}

void UiDriver::SetKey(KeyCode key, bool isDown) { Send({.kind = isDown ? Kind::KeyDown : Kind::KeyUp, .key = key}); }

void UiDriver::TapKey(KeyCode key) {
  SetKey(key, true);
  SetKey(key, false);
}

void UiDriver::Send(InputEvent event) {
  app.Get<Input>().Post(std::move(event));
  step();
}

// Ignores reach, so this can be another object than the one that Press would choose.
GameObject* UiDriver::Find(std::string_view name) {
  const Application::Scope scope(app);
  const std::vector<GameObject*> matches = Matches(name);
  return matches.empty() ? nullptr : matches.front();
}

std::string UiDriver::TextOf(std::string_view name) {
  const GameObject* object = Find(name);
  const Text* label = object ? object->GetComponentInChildren<Text>() : nullptr;
  return label ? label->text : "";
}

std::vector<std::string> UiDriver::VisibleTexts() {
  const Application::Scope scope(app);
  app.Get<CanvasSystem>().Rebuild();
  std::vector<std::string> texts;
  for (const CanvasSystem::Item& item : app.Get<CanvasSystem>().Items()) {
    const auto* label = dynamic_cast<Text*>(item.graphic.Get());
    // Both opacities count together: 0.8 under a tint of 0.5 gives 0.4, and the text is left out.
    if (!label || label->text.empty() || label->color.a * item.state.tint.a < 0.5f) continue;
    // The middle decides, so a text partly clipped still counts while its centre is inside.
    if (item.state.clip.Contains(ScreenCentreOf(*item.object))) texts.push_back(label->text);
  }
  return texts;
}

testing::AssertionResult UiDriver::Sees(std::string_view part) {
  // The step sits in the loop header, so the first look comes before any frame has run.
  for (int frame = 0; frame < patience; ++frame, step()) {
    for (const std::string& text : VisibleTexts()) {
      if (text.find(part) != text.npos) return testing::AssertionSuccess();
    }
  }
  return testing::AssertionFailure() << "the screen shows only " << testing::PrintToString(VisibleTexts());
}

}  // namespace tovake
