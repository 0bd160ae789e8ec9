/*
 * Turns a model into a draw list for a still image. OnLoaded checks the size and the limb names,
 * and Compose relies on both. Compose sets up the view, poses an inactive copy so that the model
 * itself stays untouched, and lets the copy's mesh renderers fill the list. It replaces only the
 * view, so the list must come in empty.
 */
#include "platform/graphics/images/picture.h"

#include "platform/data/describe.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/draw_list.h"
#include "platform/graphics/renderers.h"

namespace tovake {

void Picture::Describe(Type<Picture>& type) {
  type.Extends<Sprite>().OPTIONAL(model).FIELD(pose).FIELD(focus).FIELD(height).FIELD(viewAngles).FIELD(outlineWidth);
  type.FIELD(background).OPTIONAL(backdrop).OPTIONAL(mask);
}
REGISTER_TYPE(Picture);

void Picture::OnLoaded() {
  if (size.x < 1 || size.y < 1) throw DataError("a picture needs a size, such as [256, 256]");
  for (const auto& [limb, angles] : pose) {
    if (!model || !FindLimb(model->GetTransform(), limb))
      throw DataError("the model has no limb '" + limb + "' to pose");
  }
}

void Picture::Compose(DrawList& list, Vec2Int pixelSize) const {
  constexpr float kFieldOfView = 24;
  // The distance at which `height` just fills the field of view: 1.2 / tan(12°), or about 5.6, for
  // a height of 2.4.
  const float distance = height / 2 / std::tan(kFieldOfView / 2 * kDegToRad);
  const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
  const Quat rotation = Euler(viewAngles);

  list.view = {
      .viewport = {{0, 0}, pixelSize}, .background = background, .backdrop = backdrop, .maxOutlineWidth = outlineWidth};
  list.view.Set(focus - rotation * kForward * distance, rotation,
                Camera::Perspective(kFieldOfView, aspect, distance / 10, distance + 20));
  if (!model) return;

  GameObject& copy = InstantiateInactive(*model);
  // FindLimb is not checked here, because OnLoaded has refused any pose whose limb the model
  // lacks.
  for (const auto& [limb, angles] : pose) FindLimb(copy.GetTransform(), limb)->SetLocalRotation(Euler(angles));
  for (MeshRenderer* renderer : copy.GetComponentsInChildren<MeshRenderer>(true)) {
    const GameObject& object = renderer->GetGameObject();
    // The copy's root is inactive by the way it was made, so its flag says nothing and it is drawn
    // regardless. Objects below it still count by their own flag.
    if (&object == &copy || object.IsActiveSelf()) renderer->Draw(list);
  }
  list.Sort();
  Destroy(copy);
}

}  // namespace tovake
