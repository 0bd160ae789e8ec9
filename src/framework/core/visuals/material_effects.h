// Components that change how renderers are coloured.
#pragma once

#include <string>
#include <vector>

#include "platform/animation/tween.h"
#include "platform/graphics/renderers.h"

namespace tovake {

class Image;

// The renderers that a component works on: listed in data, or found below `target` when the data is loaded.
struct RendererSelection {
  void AssignRenderers();
  void ClearRenderers() { renderers.clear(); }
  void SetRenderer(Renderer* renderer);

  template <class Action>
  void ForEachMaterial(const Action& action) {
    for (const Ref<Renderer>& renderer : renderers) {
      for (int i = 0; renderer && i < renderer->MaterialCount(); ++i) action(renderer->GetMaterial(i));
    }
  }

  Ref<GameObject> target;
  std::vector<Ref<Renderer>> renderers;
};

class ObjectFlasher : public Component {
 public:
  static void Describe(Type<ObjectFlasher>& type);

  void Flash() { Flash(duration); }
  virtual void Flash(float seconds) = 0;
  virtual void CancelAndReset() = 0;

  float duration = 0.12f;  // of one loop
  int loops = 2;
};

// Fades a colour property's alpha up and down again.
class RendererFlasher : public ObjectFlasher, public RendererSelection {
 public:
  static void Describe(Type<RendererFlasher>& type);

  using ObjectFlasher::Flash;
  void Flash(float seconds) override;
  void CancelAndReset() override { sequence.Kill(true); }

  float targetFlashColorAlpha = 1;
  std::string flashColorPropertyName = "_FlashColor";

 private:
  void OnLoaded() override { AssignRenderers(); }

  Sequence sequence;
};

// Switches float properties between 0 and 1.
class RendererMaterialPropertyToggle : public Component, public RendererSelection {
 public:
  struct MaterialPropertyInfo {
    static void Describe(Type<MaterialPropertyInfo>& type);

    std::string propertyName;
    bool inverse = false;
  };

  static void Describe(Type<RendererMaterialPropertyToggle>& type);

  void ToggleMaterialValue(bool on);
  bool IsOn() const { return _isOn; }
  void SetIsOn(bool value) { ToggleMaterialValue(_isOn = value); }

  std::vector<MaterialPropertyInfo> propertyInfoList;

 private:
  void OnLoaded() override { AssignRenderers(); }

  bool _isOn = false;
};

// Paints every vertex of a renderer's own mesh in one colour.
class MeshColorModifier : public Component {
 public:
  static void Describe(Type<MeshColorModifier>& type);

  void UpdateMeshColors();
  void SetColor(Color value);

  Ref<MeshRenderer> meshFilter;
  Color color = kWhite;
  bool alwaysUpdating = false;

 private:
  void OnCreate() override;
  void OnUpdate() override;

  std::vector<Color> colors;
};

// Gives shared toon materials one pair of shade colours.
class ToonShadeHelper : public Component {
 public:
  static void Describe(Type<ToonShadeHelper>& type);

  void SetupShadeColor();

  std::vector<Ref<Material>> mats;
  Color firstShadeColor = kClear;
  Color secondShadeColor = kClear;
};

// Fades an image, or else a sprite, for as long as it is enabled.
class AutoFade : public Component {
 public:
  static void Describe(Type<AutoFade>& type);

  void StartFade();

  Ref<Image> image;
  Ref<SpriteRenderer> sr;
  float targetAlpha = 0;
  float duration = 1;
  bool loop = true;
  Ease easeType = Ease::Linear;

 private:
  void OnCreate() override { originalAlpha = Alpha(); }
  void OnEnable() override { StartFade(); }
  void OnDisable() override;
  Color* FadedColor() const;
  float Alpha() const;
  void SetAlpha(float alpha);

  Tween tween;
  float originalAlpha = 1;
};

}  // namespace tovake
