/*
 * Each late update, moves the virtual camera that was enabled last towards its target and copies
 * its place and field of view to the rig's object, with the shake added. Impulse sources append to
 * a shared list, which every rig reads. An impulse carries its own copy of the source's settings,
 * so later changes to the source do not affect it.
 */
#include "platform/graphics/camera_rig.h"

#include "platform/data/describe.h"
#include "platform/graphics/camera.h"

namespace tovake {
namespace {

struct Impulse {
  Vec3 position;
  Vec3 velocity;
  float duration;
  float frequency;
  float range;
  double startTime;

  // The subtraction is done in double, because a float would lose the small difference late in a
  // long run.
  float Age() const { return static_cast<float>(App().clock.preciseTime - startTime); }

  // The cosine starts at 1, so the first swing is the full velocity, used here as a displacement.
  // The fade is squared: halfway through the duration a quarter of the swing is left. Nearness
  // falls in a straight line to nothing at `range`.
  Vec3 SwingAt(Vec3 listener) const {
    const float left = 1 - InverseLerp(0, duration, Age());
    const float nearness = 1 - InverseLerp(0, range, Distance(position, listener));
    return velocity * (std::cos(2 * kPi * frequency * Age()) * left * left * nearness);
  }
};

AppLocal<std::vector<VirtualCamera*>> enabledCameras;
AppLocal<std::vector<Impulse>> impulses;

// Runs before impulses are read and also before one is added, so the list stays short even when no
// rig is there to read it.
void ForgetSpentImpulses() {
  std::erase_if(*impulses, [](const Impulse& impulse) { return impulse.Age() >= impulse.duration; });
}

}  // namespace

void VirtualCamera::Describe(Type<VirtualCamera>& type) {
  type.Extends<Component>().OPTIONAL(follow).FIELD(offset).FIELD(distance).FIELD(damping).FIELD(fieldOfView);
}
REGISTER_TYPE(VirtualCamera);

void VirtualCamera::OnEnable() { enabledCameras->push_back(this); }
void VirtualCamera::OnDisable() { std::erase(*enabledCameras, this); }

void VirtualCamera::Follow(float seconds) {
  if (!follow) return;
  Transform& transform = GetTransform();
  const Vec3 wanted = follow->Position() + offset - transform.Forward() * distance;
  // The exchange must stand first, so that hasFollowed is set even when damping is 0. The first
  // follow jumps, as there is no earlier view to glide from.
  const bool jumps = !std::exchange(hasFollowed, true) || damping <= 0;
  // The exponential is the share of the lag that remains: after 0.12 seconds at a damping of 0.12
  // it is about 0.37. Shares of successive frames multiply, so for a still target the result does
  // not depend on the frame rate.
  transform.SetPosition(jumps ? wanted : Lerp(wanted, transform.Position(), std::exp(-seconds / damping)));
}

void CameraRig::Describe(Type<CameraRig>& type) { type.Extends<Component>().With(OnlyShows{FrameHook::LateUpdate}); }
REGISTER_TYPE(CameraRig);

void CameraRig::OnLateUpdate() {
  if (enabledCameras->empty()) return;
  VirtualCamera& live = *enabledCameras->back();
  live.Follow(App().clock.deltaTime);
  const Transform& place = live.GetTransform();

  ForgetSpentImpulses();
  Vec3 shake;
  // Nearness is measured from the point looked at, not from the camera, which stands `distance`
  // behind it.
  for (const Impulse& impulse : *impulses) shake += impulse.SwingAt(place.Position() + place.Forward() * live.distance);

  // The shake is turned from camera axes into world axes. It goes to the rig alone, so it never
  // feeds back into the virtual camera's damped position.
  GetTransform().SetPositionAndRotation(place.Position() + place.Rotation() * shake, place.Rotation());
  if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = live.fieldOfView;
}

void ImpulseSource::Describe(Type<ImpulseSource>& type) {
  type.Extends<Component>().FIELD(defaultVelocity).FIELD(duration).FIELD(frequency).FIELD(range);
  type.METHOD(GenerateImpulse).METHOD(GenerateImpulseWithForce);
}
REGISTER_TYPE(ImpulseSource);

void ImpulseSource::GenerateImpulseAt(Vec3 position, Vec3 velocity) {
  ForgetSpentImpulses();
  impulses->push_back({position, velocity, duration, frequency, range, App().clock.preciseTime});
}

}  // namespace tovake
