/*
 * Reaches shading fields by the names that data uses. A table for each value type pairs a name
 * with a pointer to a member of Shading and, for some, the one shader that has it. The getters and
 * setters look their name up with the material's present shader, so changing the shader changes
 * which names answer but leaves the stored values alone.
 */
#include "platform/graphics/material.h"

#include "platform/data/describe.h"

namespace tovake {
namespace {

template <class T>
struct Property {
  std::string_view name;
  T Shading::* field;
  // Empty when every shader has the property, as in the entries below that name no shader.
  std::optional<Shader> onlyIn;
};

constexpr Property<float> kFloats[] = {
    {"_Emission", &Shading::emission},
    {"_Additive", &Shading::additive},
    {"_Blend", &Shading::textureBlend, Shader::Unlit},
    {"_FadeAmount", &Shading::fadeAmount, Shader::Unlit},
    {"_Use_BaseAs1st", &Shading::useBaseAsFirstShade, Shader::Toon},
    {"_Use_1stAs2nd", &Shading::useFirstAsSecondShade, Shader::Toon},
    {"_Outline", &Shading::outlineWidth, Shader::Toon},
    {"_Rim", &Shading::rim, Shader::Toon},
    {"_Fresnelscale", &Shading::fresnelScale, Shader::Ghost},
    {"_Fresnelpower", &Shading::fresnelPower, Shader::Ghost},
};

constexpr Property<Color> kColors[] = {
    {"_Color", &Shading::color},
    {"_FlashColor", &Shading::flashColor, Shader::Toon},
    {"_1st_ShadeColor", &Shading::firstShadeColor, Shader::Toon},
    {"_2nd_ShadeColor", &Shading::secondShadeColor, Shader::Toon},
};

constexpr Property<Ref<Texture>> kTextures[] = {
    {"_MainTex", &Shading::mainTexture},
    {"_Texture2", &Shading::secondTexture, Shader::Unlit},
};

template <class T, size_t N>
T Shading::* Find(const Property<T> (&properties)[N], Shader shader, std::string_view name) {
  for (const Property<T>& property : properties) {
    // An empty `onlyIn` takes the value of `shader` and so matches. For Matte, "_Color" is found,
    // while "_Rim" compares Toon with Matte and is passed over.
    if (property.name == name && property.onlyIn.value_or(shader) == shader) return property.field;
  }
  // A null member pointer tests as false, and callers must check for it before they apply it to a
  // material.
  return nullptr;
}

}  // namespace

void Material::Describe(Type<Material>& type) {
  type.Extends<Asset>().FIELD(shader).FIELD(color).FIELD(flashColor).FIELD(emission).FIELD(additive);
  type.OPTIONAL(mainTexture).OPTIONAL(secondTexture).FIELD(textureBlend).FIELD(textureOffset).FIELD(textureScale);
  type.FIELD(firstShadeColor).FIELD(secondShadeColor).FIELD(outlineWidth).FIELD(rim);
  type.FIELD(fadeAmount).FIELD(fresnelScale).FIELD(fresnelPower).FIELD(doubleSided);
}
REGISTER_TYPE(Material);

bool Material::HasProperty(std::string_view name) const {
  // A name counts whatever its type, though GetFloat on a colour's name still gives 0.
  return Find(kFloats, shader, name) || Find(kColors, shader, name) || Find(kTextures, shader, name);
}

float Material::GetFloat(std::string_view name) const {
  const auto field = Find(kFloats, shader, name);
  return field ? this->*field : 0;
}

Color Material::GetColor(std::string_view name) const {
  const auto field = Find(kColors, shader, name);
  return field ? this->*field : kClear;
}

void Material::SetFloat(std::string_view name, float value) {
  if (const auto field = Find(kFloats, shader, name)) this->*field = value;
}

void Material::SetColor(std::string_view name, Color value) {
  if (const auto field = Find(kColors, shader, name)) this->*field = value;
}

void Material::SetTexture(std::string_view name, Ref<Texture> value) {
  if (const auto field = Find(kTextures, shader, name)) this->*field = value;
}

}  // namespace tovake
