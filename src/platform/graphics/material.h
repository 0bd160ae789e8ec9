#pragma once

#include <memory>
#include <string_view>

#include "platform/data/named_enum.h"
#include "platform/graphics/images/texture.h"

namespace tovake {

// Toon has two tones and an outline, and is see-through when its colour is. Matte is the same with one tone and no
// outline, and much cheaper: for the ground. Unlit ignores the light and is always blended. Ghost is clear in the
// middle and solid toward the edges, for bubbles and afterimages.
NAMED_ENUM(Shader, Toon, Matte, Unlit, Ghost);

// How a surface is shaded. The comments give the names by which data reaches a property.
struct Shading {
  Shader shader = Shader::Toon;
  Color color = kWhite;                         // _Color
  Color flashColor{1, 1, 1, 0};                 // _FlashColor: covers the surface as far as its alpha
  float emission = 0;                           // _Emission
  Ref<Texture> mainTexture;                     // _MainTex
  Ref<Texture> secondTexture;                   // _Texture2
  float textureBlend = 0;                       // _Blend: from the main texture to the second
  float fadeAmount = 0;                         // _FadeAmount: dissolves a textured surface, wholly at 1
  Color firstShadeColor{0.78f, 0.71f, 0.85f};   // _1st_ShadeColor
  Color secondShadeColor{0.88f, 0.86f, 0.96f};  // _2nd_ShadeColor: furthest from the light
  float useBaseAsFirstShade = 1;                // _Use_BaseAs1st: the shade multiplies the colour
  float useFirstAsSecondShade = 1;              // _Use_1stAs2nd
  float outlineWidth = 0.04f;                   // _Outline: in world units
  float rim = 0.13f;                            // _Rim: brightness of the upper edges
  float fresnelScale = 1;                       // _Fresnelscale
  float fresnelPower = 2;                       // _Fresnelpower
  float additive = 0;                           // _Additive: 1 adds light and hides nothing
  Vec2 textureOffset;
  Vec2 textureScale{1};
  bool doubleSided = false;

  bool IsBlended() const { return shader == Shader::Unlit || shader == Shader::Ghost || color.a < 1; }
};

class Material : public Asset, public Shading {
 public:
  static void Describe(Type<Material>& type);

  Material() = default;
  explicit Material(const Shading& shading) : Shading(shading) {}
  std::unique_ptr<Material> Copy() const { return std::make_unique<Material>(static_cast<const Shading&>(*this)); }

  // A property that the shader lacks reads as zero, and writing it has no effect.
  bool HasProperty(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  Color GetColor(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  void SetColor(std::string_view name, Color value);
  void SetTexture(std::string_view name, Ref<Texture> value);
};

}  // namespace tovake
