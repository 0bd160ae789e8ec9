#pragma once

#include <span>
#include <vector>

#include "platform/math/color.h"
#include "platform/ui/rect_transform.h"

namespace tovake {

class Canvas;
class Graphic;

// What an object of a canvas hands down to its children.
struct UiState {
  Rect rect;
  Rect clip;  // screen pixels
  Color tint = kWhite;
  bool greyed = false;
  bool catchesPointers = true;
  Mat4 effect;  // in world space; changes where things are drawn, not where they are pressed
  int sortingOrder = 0;
  Ref<Canvas> canvas;  // the outermost
};

// A component that has a say in how its object, and all below it, is laid out or shown.
class UiElement : public Component {
 public:
  static void Describe(Type<UiElement>& type);

  // Called once a frame while enabled, parents first, and only where there is a screen.
  virtual void Arrange(UiState&) {}
};

// The root of a piece of UI. On the screen, world units are pixels and the canvas is at least `referenceSize` units
// large, growing along one axis to fill the screen. Inside another canvas it only lifts its objects to its own
// sorting order and out of any clipping.
class Canvas : public UiElement {
 public:
  NAMED_MEMBER_ENUM(Mode, Screen, World);

  static void Describe(Type<Canvas>& type);

  bool IsRoot() const;
  // The camera for converting screen points: none on the screen, else `worldCamera` or the main camera.
  Camera* EventCamera() const;
  // Pixels per unit of a screen canvas.
  float ScaleFactor() const;
  // Lays a screen canvas over the screen, and gives its rectangle.
  Rect CoverScreen();
  void Arrange(UiState& state) override;

  Mode mode = Mode::Screen;
  int sortingOrder = 0;  // higher is in front; world canvases are behind all screen canvases
  Vec2 referenceSize{1280, 720};
  Ref<Camera> worldCamera;

 private:
  void OnEnable() override;
  void OnDisable() override;
};

class CanvasGroup : public UiElement {
 public:
  static void Describe(Type<CanvasGroup>& type);
  void Arrange(UiState& state) override;

  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// Hides whatever of its object and its descendants lies outside its rectangle.
class RectMask : public UiElement {
 public:
  static void Describe(Type<RectMask>& type);
  void Arrange(UiState& state) override;
};

// Lays out the active canvases and lists what they show. It does nothing until a renderer or a test starts it, so a
// dedicated server spends no time on UI.
class CanvasSystem : public Object {
 public:
  struct Item {
    Ref<GameObject> object;
    Ref<Graphic> graphic;  // none for a bare pointer target
    UiState state;
    bool isPointerTarget = false;
    size_t sequence = 0;
  };

  // From now on, rebuilds in every frame and delivers pointer events.
  void Start();
  void Rebuild();

  // Back to front.
  std::span<const Item> Items() const { return items; }
  // The foremost pointer target under a screen point, as of the last rebuild, passing over `ignored`.
  const Item* Raycast(Vec2 screen, bool (*ignored)(const GameObject&) = nullptr) const;

 private:
  friend class Canvas;
  void Visit(Transform& object, UiState state);

  std::vector<Ref<Canvas>> canvases;
  std::vector<Item> items;
  bool started = false;
};

}  // namespace tovake
