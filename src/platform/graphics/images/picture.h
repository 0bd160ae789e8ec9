#pragma once

#include "platform/data/dictionary.h"
#include "platform/graphics/images/sprite.h"
#include "platform/scene/game_object.h"

namespace tovake {

struct DrawList;

// A sprite that is rendered from a model, so that a portrait never falls out of step with the hero it shows.
class Picture : public Sprite {
 public:
  static constexpr const char* kFileExtension = nullptr;
  static void Describe(Type<Picture>& type);

  // Poses a copy of the model, which lasts until the end of the frame, and lists it as seen by this picture.
  void Compose(DrawList& list, Vec2Int pixelSize) const;

  Ref<GameObject> model;               // with none, only the background is left
  Dictionary<std::string, Vec3> pose;  // angles by limb
  Vec3 focus{0, 1, 0};                 // the point in the middle of the picture
  float height = 2.4f;                 // of what is seen around the focus, in world units
  Vec3 viewAngles{8, 200, 0};
  float outlineWidth = 0.008f;  // as a share of the picture's height
  Color background = kClear;
  Ref<Sprite> backdrop;  // over the background
  Ref<Sprite> mask;      // the picture is kept only where this is opaque

 private:
  void OnLoaded() override;
};

}  // namespace tovake
