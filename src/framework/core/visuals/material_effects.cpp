#include "framework/core/visuals/material_effects.h"

#include "platform/data/describe.h"
#include "platform/ui/image.h"

namespace tovake {
namespace {

template <class T>
void DescribeSelection(Type<T>& type) {
  type.OPTIONAL(target).FIELD(renderers).METHOD(AssignRenderers).METHOD(ClearRenderers);
  type.Method("SetRenderer", [](T& self, Ref<Renderer> renderer) { self.SetRenderer(renderer); });
}

}  // namespace

void RendererSelection::AssignRenderers() {
  if (!target) return;
  const std::vector<Renderer*> found = target->GetComponentsInChildren<Renderer>(true);
  renderers.assign(found.begin(), found.end());
}

void RendererSelection::SetRenderer(Renderer* renderer) {
  if (renderer) renderers = {renderer};
}

void ObjectFlasher::Describe(Type<ObjectFlasher>& type) {
  type.Extends<Component>().FIELD(duration).FIELD(loops).METHOD(CancelAndReset);
  type.Method("Flash", [](ObjectFlasher& self) { self.Flash(); });
  type.Method("FlashFor", [](ObjectFlasher& self, float seconds) { self.Flash(seconds); });
}

void RendererFlasher::Describe(Type<RendererFlasher>& type) {
  DescribeSelection(type.Extends<ObjectFlasher>().FIELD(targetFlashColorAlpha).FIELD(flashColorPropertyName));
}
REGISTER_TYPE(RendererFlasher);

void RendererFlasher::Flash(float seconds) {
  if (renderers.empty()) return;
  sequence.Kill();
  sequence = Sequence(this);
  ForEachMaterial([&](Material& material) {
    KillTweens(material);
    if (!material.HasProperty(flashColorPropertyName)) return;
    const auto setAlpha = [this, flashing = Ref(&material)](float alpha) {
      if (!flashing) return;
      flashing->SetColor(flashColorPropertyName, flashing->GetColor(flashColorPropertyName).WithAlpha(alpha));
    };
    setAlpha(0);
    sequence.Insert(0, TweenValue(material, 0.0f, targetFlashColorAlpha, seconds, setAlpha)
                           .SetEase(Ease::Flash)
                           .SetLoops(loops, LoopType::Yoyo));
  });
}

void RendererMaterialPropertyToggle::MaterialPropertyInfo::Describe(Type<MaterialPropertyInfo>& type) {
  type.FIELD(propertyName).FIELD(inverse);
}

void RendererMaterialPropertyToggle::Describe(Type<RendererMaterialPropertyToggle>& type) {
  type.Extends<Component>().FIELD(propertyInfoList).METHOD(ToggleMaterialValue).METHOD(IsOn).METHOD(SetIsOn);
  DescribeSelection(type);
}
REGISTER_TYPE(RendererMaterialPropertyToggle);

void RendererMaterialPropertyToggle::ToggleMaterialValue(bool on) {
  ForEachMaterial([&](Material& material) {
    for (const auto& [name, inverse] : propertyInfoList) material.SetFloat(name, on != inverse ? 1 : 0);
  });
}

void MeshColorModifier::Describe(Type<MeshColorModifier>& type) {
  type.Extends<Component>().OPTIONAL(meshFilter).FIELD(color).FIELD(alwaysUpdating);
  type.METHOD(UpdateMeshColors).METHOD(SetColor);
}
REGISTER_TYPE(MeshColorModifier);

void MeshColorModifier::OnCreate() {
  if (!meshFilter) meshFilter = GetComponent<MeshRenderer>();
}

void MeshColorModifier::OnUpdate() {
  if (alwaysUpdating) UpdateMeshColors();
}

void MeshColorModifier::UpdateMeshColors() {
  Mesh& mesh = meshFilter->GetOwnMesh();
  colors.assign(mesh.GetGeometry().vertices.size(), color);
  mesh.SetColors(colors);
}

void MeshColorModifier::SetColor(Color value) {
  color = value;
  UpdateMeshColors();
}

void ToonShadeHelper::Describe(Type<ToonShadeHelper>& type) {
  type.Extends<Component>().FIELD(mats).FIELD(firstShadeColor).FIELD(secondShadeColor).METHOD(SetupShadeColor);
}
REGISTER_TYPE(ToonShadeHelper);

void ToonShadeHelper::SetupShadeColor() {
  for (const Ref<Material>& material : mats) {
    material->SetFloat("_Use_BaseAs1st", 1);
    material->SetFloat("_Use_1stAs2nd", 1);
    material->SetColor("_1st_ShadeColor", firstShadeColor);
    material->SetColor("_2nd_ShadeColor", secondShadeColor);
  }
}

void AutoFade::Describe(Type<AutoFade>& type) {
  type.Extends<Component>().OPTIONAL(image).OPTIONAL(sr).FIELD(targetAlpha).FIELD(duration).FIELD(loop);
  type.FIELD(easeType).METHOD(StartFade);
}
REGISTER_TYPE(AutoFade);

void AutoFade::StartFade() {
  if (!FadedColor()) return;
  tween.Kill();
  tween = TweenValue(this, Alpha(), targetAlpha, duration, [this](float alpha) { SetAlpha(alpha); }).SetEase(easeType);
  if (loop) tween.SetLoops(Tween::kEndless, LoopType::Yoyo);
}

void AutoFade::OnDisable() {
  tween.Kill();
  SetAlpha(originalAlpha);
}

Color* AutoFade::FadedColor() const {
  if (image) return &image->color;
  return sr ? &sr->color : nullptr;
}

float AutoFade::Alpha() const { return FadedColor() ? FadedColor()->a : 1; }

void AutoFade::SetAlpha(float alpha) {
  if (Color* color = FadedColor()) color->a = alpha;
}

}  // namespace tovake
