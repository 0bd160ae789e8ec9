#pragma once

#include "platform/graphics/images/sprite.h"
#include "platform/ui/canvas.h"

namespace tovake {

class Painter;

// Something drawn in its object's rectangle.
class Graphic : public UiElement {
 public:
  static void Describe(Type<Graphic>& type);

  virtual void Paint(Painter& painter, Rect rect) = 0;
  void SetColor(Color value) { color = value; }
  void SetAlpha(float alpha) { color.a = alpha; }

  Color color = kWhite;
  bool raycastTarget = false;  // stops pointers from reaching what lies behind; controls do so without it
};

// A sprite, nine-sliced if it has a border; without a sprite, a plain rectangle.
class Image : public Graphic {
 public:
  NAMED_MEMBER_ENUM(Scaling, Stretch, Fit, Cover);
  // The direction in which the shown part grows. The two turns start at the top.
  NAMED_MEMBER_ENUM(Fill, Right, Left, Up, Down, Clockwise, Anticlockwise);

  static void Describe(Type<Image>& type);

  void Paint(Painter& painter, Rect rect) override;
  void SetFillAmount(float value) { fillAmount = Clamp01(value); }
  // Gives the object's RectTransform the sprite's own size.
  void SetNativeSize();

  Ref<Sprite> sprite;
  Scaling scaling = Scaling::Stretch;  // of a sprite without a border
  float borderScale = 1;
  Fill fill = Fill::Right;
  float fillAmount = 1;  // drawn clamped to 0..1

 private:
  void PaintSliced(Painter& painter, Rect rect) const;
};

// A part of a texture, which may repeat or be a camera's target.
class RawImage : public Graphic {
 public:
  static void Describe(Type<RawImage>& type);
  void Paint(Painter& painter, Rect rect) override;

  Ref<Texture> texture;
  Vec2 uvPosition;
  Vec2 uvSize{1};
};

}  // namespace tovake
