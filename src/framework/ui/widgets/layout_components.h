// Components that size, place and move parts of a screen.
#pragma once

#include <vector>

#include "framework/ui/widgets/label_solver.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"

namespace tovake {

class Camera;

// A grid of all its children, active or not, whose cells can fit its rectangle. It lays them out when it is created and
// when asked to, not in every frame.
class FlexibleLayoutGroup : public Component {
 public:
  NAMED_MEMBER_ENUM(FitType, Uniform, Width, Height, FixedRow, FixedColumn);

  static void Describe(Type<FlexibleLayoutGroup>& type);
  void CalculateLayout();

  FitType fitType = FitType::Uniform;
  int rows = 0;
  int columns = 0;
  Vec2 cellSize;
  Vec2 spacing;
  Border padding;
  bool fitX = false;
  bool fitY = false;
  bool autoCalculateChildLayout = true;

 private:
  void OnCreate() override { CalculateLayout(); }
  // False when there is nothing to lay out.
  bool CountCells();
  void PlaceChildren();
};

// Sets the sprite of its object's image, and sizes the image to fit a box.
class ImageSpriteReplacer : public Component {
 public:
  static void Describe(Type<ImageSpriteReplacer>& type);
  void SetSprite(Ref<Sprite> spr);

  bool preferredWidth = true;
  float targetWidth = 0;
  bool preferredHeight = true;
  float targetHeight = 0;
  bool allowEnlargement = true;
};

class AutoAssignCanvasCamera : public Component {
 public:
  static void Describe(Type<AutoAssignCanvasCamera>& type);

  Ref<Canvas> canvas;  // by default the one on this object

 private:
  void OnStart() override;
};

class RawImageUVRectScroller : public Component {
 public:
  static void Describe(Type<RawImageUVRectScroller>& type);

  Ref<RawImage> rawImage;
  Vec2 scrollSpeed;  // textures per second

 private:
  void OnUpdate() override;
};

// Turns a target about its vertical axis while a pointer that went down here moves sideways.
class HoldAndRotateUI : public Component, public PointerListener {
 public:
  static void Describe(Type<HoldAndRotateUI>& type);

  void SetTarget(Ref<Transform> value) { target = value; }
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override { isHolding = false; }

  Ref<Transform> target;
  float rotateSpeed = 0;
  bool invertValue = false;

 private:
  void OnUpdate() override;
  void OnDisable() override { isHolding = false; }

  bool isHolding = false;
  Vec2 lastPointerPos;
};

// Keeps the labels over things of the world, such as the name over each hero, readable. None slides under the bar at
// the top of the screen: where its place would come nearer the top than `topMargin`, it is drawn that much lower. None
// of a far thing shrinks below `smallestScale` of the size that a screen canvas gives its units. One with a `footprint`
// never leaves the screen at a side, and of two that would overlap, the one higher on the screen, which is the farther,
// rises clear of the other. The label of a thing that is out of view stays out of view. All labels are placed
// together, once a frame where something is drawn, once the camera has moved, at their own depths: the names and bars
// over heroes and the numbers that pop up over them make way for each other alike. A label is drawn by the canvas that
// it or a parent of it carries.
class ScreenLabelPlacement : public Component {
 public:
  static void Describe(Type<ScreenLabelPlacement>& type);
  // Stops drawing every label, those that come into view later too, such as the name of a hero that comes back to
  // life behind the closing screen of a fight, until each start has been matched by a stop. They keep their objects
  // and logic, but not their canvases.
  static void StartHiding();
  static void StopHiding();

  float topMargin = 0;      // in units of a screen canvas
  float smallestScale = 0;  // of a unit of a screen canvas, for one of its own units; 0 lets it shrink with distance
  Vec2 footprint;           // the label's size in its own units; none lets labels overlap
  // A label that yields, such as a number that pops up over a hero, makes way for every one that does not, and keeps by
  // the label of its own thing: the one that does not yield under its nearest parent that has one (LabelToPlace).
  bool yields = false;
  float rise = 0;  // in its own units: how far what it shows rises out of its footprint, kept clear of those that stay

 private:
  // The labels that are active, and buffers reused each frame, so that a steady frame allocates nothing.
  struct Registry {
    std::vector<Ref<ScreenLabelPlacement>> labels;  // in the order they came into view
    std::vector<ScreenLabelPlacement*> inView;
    std::vector<float> depths;
    std::vector<LabelToPlace> toPlace;
    LabelSolver solver;
    int64_t laidOutFrame = -1;
    int hiders = 0;  // that hide the labels until they stop
  };
  static inline const AppLocal<Registry> registry;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPresent() override;
  void SetDrawn(bool isDrawn);
  static void PlaceAll(const Camera& camera);

  // The index among those in view of the label of its thing, if it yields.
  int FindOwner(const std::vector<ScreenLabelPlacement*>& inView) const;

  Vec3 restingPosition;  // its own local position and scale, kept while nothing moves or enlarges it
  Vec3 restingScale;
  std::optional<Vec2> lastOffset;  // where the solver put it in the frame before, if it was drawn
};

// Hides the labels that float over the world while its object is in view, for a screen over a fight, such as the one
// that closes it: under it the arena's names, bars and numbers would show dimmed and muddle what it says.
class HideScreenLabelsOnEnable : public Component {
 public:
  static void Describe(Type<HideScreenLabelsOnEnable>& type);

 private:
  void OnEnable() override { ScreenLabelPlacement::StartHiding(); }
  void OnDisable() override { ScreenLabelPlacement::StopHiding(); }
};

// Keeps a thing of the world, such as a hero on show, under a piece of a screen canvas, whatever the screen's shape:
// the point `screenOffset` units from the middle of `rect` lies over the object's place, at the depth it was made at.
class PlaceUnderScreenRect : public Component {
 public:
  static void Describe(Type<PlaceUnderScreenRect>& type);

  Ref<Transform> rect;  // an object of a screen canvas
  Vec2 screenOffset;    // in units of a screen canvas, y up

 private:
  void OnLateUpdate() override;
};

}  // namespace tovake
