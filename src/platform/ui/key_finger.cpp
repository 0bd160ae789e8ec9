/*
 * Drives the EventSystem with a pointer that keys control. Once the real input of a frame is
 * delivered, Step asks WantedDrag what the keys want and turns it into Press, Move or, through
 * Lift, Release. pressPosition holds a value just while this finger is down.
 */
#include "platform/ui/key_finger.h"

#include "platform/data/describe.h"
#include "platform/graphics/screen.h"

namespace tovake {
namespace {

// However briefly a key is tapped, the finger stays down long enough for a network tick to see it.
constexpr float kShortestPress = 0.05f;

const AppLocal<int> nextPointerId{1000};  // far past any real finger

// From the middle of the view toward the cursor, as the two lie on the ground: a tilted camera shortens what points
// away from it.
Vec2 CursorDirection() {
  const Vec2 middle = Vec2(App().Get<Screen>().size) / 2.0f;
  const Vec2 cursor = App().Get<Input>().mousePosition;
  if (const Camera* camera = Camera::Main()) {
    const Ray from = camera->ScreenPointToRay(middle);
    const Ray to = camera->ScreenPointToRay(cursor);
    // Both rays must point downward to meet the ground at y = 0; otherwise the direction on the
    // screen is used.
    if (from.direction.y < 0 && to.direction.y < 0) {
      const auto onGround = [](const Ray& ray) { return ray.GetPoint(-ray.origin.y / ray.direction.y); };
      const Vec3 way = onGround(to) - onGround(from);
      const Vec3 right = camera->GetTransform().Right();
      return Normalized(Vec2(Dot(way, right), Dot(way, Vec3(-right.z, 0, right.x))));
    }
  }
  return Normalized(cursor - middle);
}

}  // namespace

void KeyFinger::Describe(Type<KeyFinger>& type) {
  type.Extends<Component>().FIELD(keys).FIELD(aimKeys).FIELD(steers).FIELD(reach).OPTIONAL(pressAt);
  type.FIELD(hiddenFromMouse);
}
REGISTER_TYPE(KeyFinger);

void KeyFinger::OnEnable() {
  if (pointerId == 0) pointerId = (*nextPointerId)++;
  App().Get<EventSystem>().DeliveredEvent.Subscribe(this, &KeyFinger::Step);
}

void KeyFinger::OnDisable() {
  App().Get<EventSystem>().DeliveredEvent.Unsubscribe(this);
  Lift();
}

std::optional<Vec2> KeyFinger::WantedDrag() const {
  const Input& input = App().Get<Input>();
  const EventSystem& events = App().Get<EventSystem>();
  if (events.IsTyping()) return std::nullopt;

  const auto isDown = [&](KeyCode key) {
    // The real mouse press has been delivered by now, so PressedOnUi already speaks of the current
    // one.
    if (key == KeyCode::Mouse0 && (events.PressedOnUi(kMousePointerId) || !input.IsMouseInUse())) return false;
    return input.GetKey(key) || input.GetKeyDown(key);
  };
  if (std::any_of(aimKeys.begin(), aimKeys.end(), isDown)) return CursorDirection();
  if (std::any_of(keys.begin(), keys.end(), isDown)) return Vec2(0);
  const Vec2 steering{input.GetAxisRaw("Horizontal"), input.GetAxisRaw("Vertical")};
  if (steers && steering != Vec2(0)) return Normalized(steering);
  return std::nullopt;
}

void KeyFinger::Step() {
  EventSystem& events = App().Get<EventSystem>();
  const std::optional<Vec2> drag = WantedDrag();
  if (!drag) {
    if (App().clock.unscaledTime - pressTime >= kShortestPress) Lift();
    return;
  }
  if (!pressPosition) {
    const Transform& place = pressAt ? *pressAt : GetTransform();
    const Vec2 point = WorldRect(place).Center();
    // While something covers the place there is no press, and the next Step tries again.
    if (events.TargetAt(point, pointerId) != gameObject) return;
    pressPosition = point;
    pressTime = App().clock.unscaledTime;
    events.Press(pointerId, point);
  }
  // Checked again because a handler run by Press may disable this component, and Lift then clears
  // the position. The drag is measured from the press, not from the last move: a reach of 80 at a
  // scale of 2 gives 160 pixels.
  if (pressPosition) events.Move(pointerId, *pressPosition + *drag * reach * GetTransform().WorldScale().x);
}

void KeyFinger::Lift() {
  // Cleared before Release, so that a handler that disables this component does not cause a second
  // one.
  if (std::exchange(pressPosition, std::nullopt)) App().Get<EventSystem>().Release(pointerId);
}

}  // namespace tovake
