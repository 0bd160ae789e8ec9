#pragma once

#include <array>
#include <optional>
#include <vector>

#include "platform/graphics/renderers.h"

namespace tovake {

// Leaves fading afterimages of the meshes on and below its object. They are drawn directly, with no objects of their
// own.
class ShadowTrailController : public Renderer {
 public:
  static void Describe(Type<ShadowTrailController>& type);

  // An override can lengthen the time that is left, never shorten it.
  void Play(std::optional<float> overrideDuration = std::nullopt);
  void Debug_Play() { Play(); }
  // The afterimages that exist fade out as usual.
  void Stop();
  bool Draw(DrawList& list) override;

  Ref<Material> shadowMaterial;
  float shadowLifeTime = 1;
  float emissionRate = 5;
  bool playOnAwake = true;
  bool infiniteDuration = true;
  float duration = 1;
  bool tweenColor = true;
  Color endColor{1, 1, 1, 0};
  bool tweenEmission = false;
  float endEmission = 2;
  bool tweenFresnelScale = false;
  float endFresnelScale = 3;
  bool tweenFresnelPower = false;
  float endFresnelPower = 3;

 private:
  struct MeshInfo {
    Ref<Mesh> mesh;
    std::array<Mat4, Mesh::kMaxBones> pose;
    size_t boneCount = 0;
    float spawnTime = 0;
  };

  void OnCreate() override;
  // Nothing but its drawing reads what it keeps, so it keeps it only where something draws.
  void OnPresent() override;
  void Capture();
  Shading ShadingAtAge(float seconds) const;

  std::vector<Ref<MeshRenderer>> meshFilters;
  std::vector<MeshInfo> meshInfoList;
  float previousTime = 0;
  float currentCloseShadowCountdown = 0;  // 0 runs until Stop
  bool createShadow = false;
};

}  // namespace tovake
