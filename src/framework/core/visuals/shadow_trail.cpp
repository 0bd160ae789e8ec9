#include "framework/core/visuals/shadow_trail.h"

#include "platform/animation/ease.h"
#include "platform/data/describe.h"
#include "platform/graphics/draw_list.h"
#include "platform/graphics/graphics_device.h"

namespace tovake {

void ShadowTrailController::Describe(Type<ShadowTrailController>& type) {
  type.Extends<Renderer>().FIELD(shadowMaterial).FIELD(shadowLifeTime).FIELD(emissionRate);
  type.FIELD(playOnAwake).FIELD(infiniteDuration).FIELD(duration);
  type.FIELD(tweenColor).FIELD(endColor).FIELD(tweenEmission).FIELD(endEmission);
  type.FIELD(tweenFresnelScale).FIELD(endFresnelScale).FIELD(tweenFresnelPower).FIELD(endFresnelPower);
  type.METHOD(Debug_Play).METHOD(Stop).Method("Play", [](ShadowTrailController& self) { self.Play(); });
  type.Method("PlayFor", [](ShadowTrailController& self, float seconds) { self.Play(seconds); });
}
REGISTER_TYPE(ShadowTrailController);

void ShadowTrailController::OnCreate() {
  const std::vector<MeshRenderer*> found = GetComponentsInChildren<MeshRenderer>();
  meshFilters.assign(found.begin(), found.end());
  if (playOnAwake) Play();
}

void ShadowTrailController::Play(std::optional<float> overrideDuration) {
  if (overrideDuration) {
    currentCloseShadowCountdown = std::max(currentCloseShadowCountdown, *overrideDuration);
  } else if (!infiniteDuration) {
    currentCloseShadowCountdown = duration;
  }
  createShadow = true;
}

void ShadowTrailController::Stop() {
  currentCloseShadowCountdown = 0;
  createShadow = false;
}

void ShadowTrailController::OnPresent() {
  const Clock& clock = App().clock;
  std::erase_if(meshInfoList, [&](const MeshInfo& info) { return clock.time - info.spawnTime >= shadowLifeTime; });
  if (createShadow && clock.time - previousTime > 1 / emissionRate) {
    previousTime = clock.time;
    Capture();
  }
  if (currentCloseShadowCountdown <= 0) return;
  currentCloseShadowCountdown -= clock.deltaTime;
  if (currentCloseShadowCountdown <= 0) Stop();
}

void ShadowTrailController::Capture() {
  for (const Ref<MeshRenderer>& part : meshFilters) {
    if (!part || !part->IsActiveAndEnabled()) continue;
    const std::span<const Mat4> pose = part->CurrentPose();
    meshInfoList.push_back({.mesh = part->mesh, .boneCount = pose.size(), .spawnTime = App().clock.time});
    std::ranges::copy(pose, meshInfoList.back().pose.begin());
  }
}

Shading ShadowTrailController::ShadingAtAge(float seconds) const {
  const float t = ApplyEase(Ease::OutQuad, InverseLerp(0, shadowLifeTime, seconds));
  Shading shading = *shadowMaterial;
  if (tweenColor) shading.color = Lerp(shading.color, endColor, t);
  if (tweenEmission) shading.emission = Lerp(shading.emission, endEmission, t);
  if (tweenFresnelScale) shading.fresnelScale = Lerp(shading.fresnelScale, endFresnelScale, t);
  if (tweenFresnelPower) shading.fresnelPower = Lerp(shading.fresnelPower, endFresnelPower, t);
  return shading;
}

bool ShadowTrailController::Draw(DrawList& list) {
  for (const MeshInfo& info : meshInfoList) {
    if (!info.mesh) continue;
    list.Add(info.mesh->Coarse(), ShadingAtAge(App().clock.time - info.spawnTime), {info.pose.data(), info.boneCount},
             sortingLayer);
  }
  return !meshInfoList.empty();
}

}  // namespace tovake
