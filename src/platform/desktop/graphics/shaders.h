// The shader sources. A mesh program is built from one pass name (TOON, MATTE, UNLIT, GHOST, OUTLINE, SHADOW) and the
// switches SKINNED and TEXTURED. Every program writes premultiplied alpha.
#pragma once

namespace tovake {

// The text holds no version line and no MAX_BONES, so both have to be put in front of it. A
// skinned vertex follows one bone, whose index travels as a float in glowAndBone.y. With an
// outline of length 1, a scale of 1 and an outlineWidth of (0.02, 0.004), the line is 0.02 wide at
// distance 10, but min() cuts it to 0.008 at distance 2. A shadow slides each point along the
// light to the ground: from y = 1.6, a toLight of (0.6, 0.8, 0) moves x by -1.2. This needs a
// toLight.y above 0.
inline constexpr char kMeshVertexShader[] = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec3 outline;
layout(location = 3) in vec2 uv;
layout(location = 4) in vec4 color;
layout(location = 5) in vec2 glowAndBone;

uniform mat4 viewProjection;
uniform vec4 tint;
uniform vec4 uvTransform;
uniform vec3 toLight;
uniform vec2 outlineWidth;  // in world units, and at most this much per unit of distance
#ifdef SKINNED
uniform mat4 matrices[MAX_BONES];
#else
uniform mat4 matrices[1];
#endif

#ifndef SHADOW
out vec4 vColor;
#endif
#if defined(TOON) || defined(GHOST)
out vec4 vNormalAndGlow;
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif

void main() {
#ifdef SKINNED
  mat4 matrix = matrices[int(glowAndBone.y)];
#else
  mat4 matrix = matrices[0];
#endif
  vec4 world = matrix * vec4(position, 1.0);

#ifdef OUTLINE
  vec3 away = mat3(matrix) * outline;
  float scale = length(matrix[1].xyz);
  float width = min(outlineWidth.x * scale, outlineWidth.y * (viewProjection * world).w);
  world.xyz += away * (width * length(outline) / max(length(away), 1e-5));
#endif
#ifdef SHADOW
  world.xz -= toLight.xz * (max(world.y, 0.0) / toLight.y);
  world.y = 0.015;
#else
  vColor = color * tint;
#endif
#if defined(TOON) || defined(GHOST)
  vNormalAndGlow = vec4(mat3(matrix) * normal, glowAndBone.x);
#endif
#ifdef TEXTURED
  vUv = uv * uvTransform.xy + uvTransform.zw;
#endif
  gl_Position = viewProjection * world;
}
)";

// Its inputs exist under the same switches as the vertex shader's outputs, so both must be built
// with the same ones. Texels arrive premultiplied: a red of 0.25 at alpha 0.5 is divided back to
// 0.5, and the last line multiplies by alpha again. Toon light turns from shade to lit between a
// facing of about 0.02 and 0.06, which makes the hard edge, and a glow of 1 skips the shading. A
// surface.z of 1 writes alpha 0 but keeps the colour, so premultiplied blending adds it to what
// lies behind.
inline constexpr char kMeshFragmentShader[] = R"(
uniform vec3 toLight;
uniform vec3 toCamera;
uniform vec3 lightColor;
uniform vec4 flash;
uniform vec4 firstShade;   // alpha: how much it multiplies the base colour and does not replace it
uniform vec4 secondShade;  // alpha: the same, over the first shade
uniform vec4 surface;      // emission, rim, additive, fade
uniform vec2 fresnel;      // scale, power
uniform float textureBlend;
uniform sampler2D mainTexture;
uniform sampler2D secondTexture;

#ifndef SHADOW
in vec4 vColor;
#endif
#if defined(TOON) || defined(GHOST)
in vec4 vNormalAndGlow;
#endif
#ifdef TEXTURED
in vec2 vUv;
#endif
out vec4 result;

const vec3 kInk = vec3(0.09, 0.06, 0.17);

void main() {
#ifdef SHADOW
  result = vec4(0.07, 0.06, 0.26, 1.0) * 0.27;
#else
  vec4 base = vColor;
#ifdef TEXTURED
  vec4 texel = mix(texture(mainTexture, vUv), texture(secondTexture, vUv), textureBlend);
  base *= vec4(texel.rgb / max(texel.a, 1e-3), texel.a);
  // Fading eats the picture from the top down, in scan lines with a bright edge.
  float left = 1.0 - vUv.y * 0.9 - fract(vUv.y * 40.0) * 0.1 - surface.w;
  float fading = step(1e-3, surface.w);
  base.rgb += fading * vec3(0.3, 0.9, 1.0) * smoothstep(0.08, 0.0, left);
  base.a *= 1.0 - fading * step(left, 0.0);
#endif

#ifdef TOON
  vec3 normal = normalize(vNormalAndGlow.xyz);
  float facing = dot(normal, toLight);
  vec3 shade = mix(vec3(1.0), base.rgb, firstShade.a) * firstShade.rgb;
  vec3 deep = mix(vec3(1.0), shade, secondShade.a) * secondShade.rgb;
  shade = mix(deep, shade, clamp(facing * 1.4 + 1.0, 0.0, 1.0));
  vec3 lit = mix(shade, base.rgb * (0.9 + 0.13 * facing), clamp(facing * 24.0 - 0.5, 0.0, 1.0));
  lit += surface.y * clamp((0.36 - dot(normal, toCamera)) * 16.0, 0.0, 1.0) * clamp(normal.y + 0.5, 0.0, 1.0);
  base.rgb = mix(lit * lightColor, base.rgb, vNormalAndGlow.w);
#endif
#ifdef GHOST
  float edge = 1.0 - abs(dot(normalize(vNormalAndGlow.xyz), toCamera));
  base.a *= clamp(0.1 + fresnel.x * pow(max(edge, 1e-4), fresnel.y), 0.0, 1.0);
#endif
#if defined(OUTLINE)
  base.rgb = mix(kInk, base.rgb, 0.12);
#elif defined(MATTE)
  base.rgb *= lightColor + surface.x;
#else
  base.rgb = mix(base.rgb * (1.0 + surface.x), flash.rgb, flash.a);
#endif
  result = vec4(min(base.rgb, 1.0), 1.0 - surface.z) * base.a;
#endif
}
)";

// There is no model matrix, so positions must already be in the space that viewProjection starts
// from. Quads from different places can thus share one draw call.
inline constexpr char kQuadVertexShader[] = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform mat4 viewProjection;
out vec2 vUv;
out vec4 vColor;

void main() {
  vUv = uv;
  vColor = color;
  gl_Position = viewProjection * vec4(position, 1.0);
}
)";

// Nothing here multiplies by alpha, so the image and the vertex colour must both be premultiplied
// already: half transparent white is 0.5 in all four channels.
inline constexpr char kQuadFragmentShader[] = R"(
uniform sampler2D image;
in vec2 vUv;
in vec4 vColor;
out vec4 result;

void main() { result = texture(image, vUv) * vColor; }
)";

}  // namespace tovake
