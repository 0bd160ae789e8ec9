/*
 * Turns canvas items into textured triangles and draws them in as few calls as their order allows.
 * Paint walks the items; Begin sets the transform, scale and clip that the Draw methods then read,
 * and those end in AddQuad, which appends vertices and opens a batch whenever texture or clip
 * changes. New sprites and glyphs are drawn by worker threads while their quads wait with
 * provisional coordinates. Submit collects the results into the atlas, corrects those coordinates,
 * merges batches and issues the GL calls. Paint must therefore come before Submit, both on the
 * thread that owns the GL context.
 */
#include "platform/desktop/ui/ui_renderer.h"

#include "platform/desktop/graphics/gl_device.h"
#include "platform/desktop/ui/fonts.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/screen.h"
#include "platform/ui/image.h"

namespace tovake {
namespace {

// Six full pages of texels. Going over it empties the whole atlas at the next Paint.
constexpr size_t kAtlasBudget = size_t{6} * Atlas::kPageSize * Atlas::kPageSize;
constexpr int kLargestSprite = 2048;
// Sprites are kept at scales a factor of √2 apart: 1, 1.41, 2, 2.83 and so on.
constexpr int kResolutionsPerDoubling = 2;

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec4 position;
layout(location = 1) in vec2 vertexUv;
layout(location = 2) in vec4 vertexColor;
layout(location = 3) in vec3 vertexShading;
out vec2 uv;
flat out vec4 color;
flat out vec3 shading;
void main() {
  gl_Position = position;
  uv = vertexUv;
  color = vertexColor;
  shading = vertexShading;
})";

constexpr const char* kFragmentShader = R"(
uniform sampler2D atlas;
in vec2 uv;
flat in vec4 color;
flat in vec3 shading;
out vec4 result;
void main() {
  vec4 texel = texture(atlas, uv);
  if (shading.y > 0.0) texel = vec4(clamp((texel.a - shading.x) * shading.y + 0.5, 0.0, 1.0));
  result = texel * color;
  result.rgb = mix(result.rgb, vec3(dot(result.rgb, vec3(0.27, 0.48, 0.1))), shading.z);
})";

Fonts& ProvideFonts() { return static_cast<Fonts&>(App().Provide<FontMetrics>(std::make_shared<Fonts>())); }

Vec2 ScreenSize() { return App().Get<Screen>().size; }

// Leaves one core for the calling thread: 8 cores give 3 workers, 2 give 1. An unknown count is
// reported as 0, which also gives 1.
int CountWorkers() { return std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 3); }

// Blending and filtering expect colours already multiplied by alpha: a channel of 200 at alpha 128
// becomes 100.
void Premultiply(Pixels& pixels) {
  for (Color32& color : pixels.colors) {
    for (uint8_t* channel : {&color.r, &color.g, &color.b}) *channel = *channel * color.a / 255;
  }
}

}  // namespace

UiRenderer::UiRenderer(GlDevice& device)
    : device(device), fonts(ProvideFonts()), program(kVertexShader, kFragmentShader), workers(CountWorkers()) {
  glBindVertexArray(layout);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  // The attribute numbers must match the locations in the vertex shader, and the buffer must be
  // bound first, since each attribute remembers the buffer bound at that moment.
  SetVertexAttribute(0, 4, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, position));
  SetVertexAttribute(1, 2, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, uv));
  SetVertexAttribute(2, 4, GL_UNSIGNED_BYTE, sizeof(Vertex), offsetof(Vertex, color));
  SetVertexAttribute(3, 3, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, shading));
  glBindVertexArray(0);
  ResetAtlas();
  App().Get<CanvasSystem>().Start();
}

// Invalidates every region handed out before, so nothing may still be in the making and no batch
// may be kept that refers to one.
void UiRenderer::ResetAtlas() {
  atlas.Clear();
  sprites.clear();
  glyphs.clear();
  white = atlas.Add({{2, 2}, std::vector(4, Color32::From(kWhite))});
}

void UiRenderer::Paint() {
  // Jobs left over when no Submit followed the last Paint still point into the maps that
  // ResetAtlas clears, so they are finished first. The budget is checked here and not while
  // painting, when batches already rely on the regions.
  FinishMaking();
  if (atlas.CountTexels() > kAtlasBudget) ResetAtlas();
  vertices.clear();
  batches.clear();
  for (const CanvasSystem::Item& item : App().Get<CanvasSystem>().Items()) {
    if (Begin(item)) item.graphic->Paint(*this, state.rect);
  }
}

bool UiRenderer::Begin(const CanvasSystem::Item& item) {
  if (!item.graphic || !item.state.canvas || item.state.tint.a * item.graphic->color.a <= 0) return false;
  state = item.state;
  const Transform& transform = item.graphic->GetTransform();
  const Mat4 localToWorld = state.effect * transform.LocalToWorld();
  const Vec3 scale = transform.WorldScale();
  // The larger axis decides, so a stretched graphic is sharp enough in both directions.
  pixelsPerUnit = std::max(std::abs(scale.x), std::abs(scale.y));

  if (state.canvas->mode == Canvas::Mode::Screen) {
    // World units are pixels here: (0, 0) maps to clip (-1, -1) and the screen's far corner to (1,
    // 1).
    localToClip = ComposeMatrix({-1, -1, 0}, {}, {2.0f / ScreenSize(), 0}) * localToWorld;
    return pixelsPerUnit > 0;
  }
  const Camera* camera = state.canvas->EventCamera();
  if (!camera) return false;
  const Mat4 projection = camera->ProjectionMatrix();
  localToClip = projection * camera->ViewMatrix() * localToWorld;
  // Pixels per unit at the graphic's own origin. With projection[1][1] at 1.73, a clip w of 10 and
  // a screen 1080 high, one unit covers 1.73 / 10 * 540, about 93 pixels. An origin behind a
  // perspective camera has a negative w and one level with it a w of 0, which the next line
  // rejects.
  pixelsPerUnit *= projection[1][1] / localToClip[3].w * ScreenSize().y / 2;
  return pixelsPerUnit > 0 && std::isfinite(pixelsPerUnit);
}

const Atlas::Region& UiRenderer::RegionOf(const Texture& sprite, float pixelsPerTexel) {
  const float longest = std::max({sprite.size.x, sprite.size.y, 1});
  const float wanted = std::clamp(pixelsPerTexel, 16 / longest, kLargestSprite / longest);
  // Rounds up to a step, but tolerates an image slightly too small. For a sprite 64 long at 1.5
  // pixels per texel, log2 gives 0.585, doubled 1.17, less 0.25 is 0.92, so step 1: a scale of
  // 1.41 and an image 91 long.
  const int resolution = CeilToInt(std::log2(wanted) * kResolutionsPerDoubling - 0.25f);
  const auto key = [&](int level) { return std::tuple(UntypedRef(&sprite).Id(), sprite.Revision(), level); };

  // One step sharper will do as well, so a sprite that pulses is not drawn again and again.
  const auto found = sprites.lower_bound(key(resolution));
  if (found != sprites.end() && found->first <= key(resolution + 1)) return found->second;

  const float scale = std::min(std::exp2(1.0f * resolution / kResolutionsPerDoubling), kLargestSprite / longest);
  const Vec2Int size(CeilToInt(sprite.size.x * scale), CeilToInt(sprite.size.y * scale));
  // The map keeps its entries in place as it grows, so the job and the batches may hold this
  // address until the atlas is reset.
  Atlas::Region& region = sprites[key(resolution)];
  if (auto drawing = GlDevice::DrawingOf(sprite, size)) {
    making.push_back({&region, workers.Run([drawing = std::move(drawing)] {
                        std::optional<Pixels> pixels = drawing();
                        if (pixels) Premultiply(*pixels);
                        return pixels;
                      }),
                      sprite.DebugName(), size});
    return region;
  }
  Pixels pixels = device.Rasterize(sprite, size);
  Premultiply(pixels);
  // A sprite with no drawing to hand to a worker is rasterized at once on this thread. An empty
  // result shows as plain white.
  return region = pixels.colors.empty() ? white : atlas.Add(pixels);
}

// A glyph in the making has its bounds already; its region has no texture until it is finished.
const UiRenderer::Glyph& UiRenderer::GlyphOf(Font font, char32_t code) {
  const auto [entry, isNew] = glyphs.try_emplace({font, code});
  // Rendered on first use only. A glyph without ink stays in the map with hasInk false, so it is
  // not tried again.
  if (GlyphInk ink = isNew ? fonts.Render(font, code) : GlyphInk(); !ink.inked.empty()) {
    // Moves the bounds in to the centres of the outer texels: ink 1 wide over 20 texels shrinks by
    // 0.025 on each side. This must be done before the job takes the ink away.
    const Vec2 halfTexel = ink.bounds.Size() / Vec2(ink.size) / 2.0f;
    entry->second.bounds = {ink.bounds.min + halfTexel, ink.bounds.max - halfTexel};
    entry->second.hasInk = true;
    making.push_back({&entry->second.region,
                      workers.Run([ink = std::move(ink)] {
                        const GlyphField field = ink.Field();
                        Pixels pixels{field.size};
                        for (const uint8_t distance : field.distances) pixels.colors.push_back({.a = distance});
                        return std::optional(std::move(pixels));
                      }),
                      "",
                      {}});
  }
  return entry->second;
}

void UiRenderer::DrawSprite(Texture* sprite, float scale, std::span<const Quad> quads, Color color) {
  // What pops in from nothing is drawn from its full-size image all the way.
  const float resting = state.canvas->mode == Canvas::Mode::Screen ? state.canvas->ScaleFactor() : 0;
  // Without a sprite the quads are filled with the plain colour, by way of the white region.
  const Atlas::Region& region = sprite ? RegionOf(*sprite, scale * std::max(pixelsPerUnit, resting)) : white;
  for (const Quad& quad : quads) AddQuad(quad, region, color);
}

// Its name is looked up when it is submitted, after the scene has been drawn, which may have made it anew.
void UiRenderer::DrawTexture(Texture& texture, const Quad& quad, Color color) {
  AddQuad(quad, {0, {0, 0}, {1, 1}}, color, {}, &texture);
}

void UiRenderer::DrawGlyph(const PlacedGlyph& placed, Vec2 origin, float thickening, Color color) {
  if (placed.code <= ' ') return;
  const Glyph& glyph = GlyphOf(placed.font, placed.code);
  if (!glyph.hasInk) return;

  constexpr float kRange = 2 * GlyphField::kSpread;
  const float sharpness = std::max(2.0f, kRange * placed.size * pixelsPerUnit);
  // The lower limit keeps thickened text from filling its whole quad. At sharpness 2 the edge is
  // at least 0.26, so a distance of 0 gives (0 - 0.26) * 2 + 0.5 = -0.02, which is clamped to
  // nothing.
  const float edge = std::max(0.5f - thickening / kRange, 0.5f / sharpness + 0.01f);
  const Vec2 pen = origin + placed.pen;
  const Rect rect{pen + glyph.bounds.min * placed.size, pen + glyph.bounds.max * placed.size};
  AddQuad(Quad::Of(rect, {{0, 0}, {1, 1}}), glyph.region, color, {edge, sharpness});
}

void UiRenderer::AddQuad(const Quad& quad, const Atlas::Region& region, Color color, Vec2 edge, const Texture* whole) {
  // A region without a texture is still in the making. It gets a batch to itself, because Submit
  // moves all the vertices of such a batch into one region.
  const Atlas::Region* inMaking = region.texture || whole ? nullptr : &region;
  if (batches.empty() || batches.back().texture != region.texture || batches.back().whole != whole ||
      batches.back().making != inMaking || batches.back().clip != state.clip) {
    batches.push_back({region.texture, whole, inMaking, state.clip, vertices.size()});
  }
  color = color * state.tint;
  // Multiplying by alpha also squares the alpha, so the plain one is put back.
  const Color32 premultiplied = Color32::From((color * color.a).WithAlpha(color.a));
  for (const int corner : {0, 1, 2, 0, 2, 3}) {
    Vec4 position = localToClip * Vec4(quad.corners[corner], 0, 1);
    position.z = 0;  // never cut by the camera's near or far plane
    // One in the making keeps its own coordinates until it has a place in the atlas.
    const Vec2 uv =
        inMaking ? quad.uvs[corner] : region.bottomLeft + (region.topRight - region.bottomLeft) * quad.uvs[corner];
    vertices.push_back({position, uv, premultiplied, {edge, state.greyed ? 0.85f : 0}});
  }
}

void UiRenderer::FinishMaking() {
  for (Making& made : making) {
    // Waits for the worker if it has not finished. The atlas is filled here, on the calling
    // thread.
    Pixels pixels = GlDevice::Drawn(made.name, made.pixels.get(), made.size);
    *made.region = pixels.colors.empty() ? white : atlas.Add(pixels);
  }
  making.clear();
}

int UiRenderer::Submit() {
  FinishMaking();
  for (size_t i = 0; i < batches.size(); ++i) {
    Batch& batch = batches[i];
    if (batch.whole) batch.texture = device.TextureName(*batch.whole);
    if (!batch.making) continue;
    // Clearing the pointer keeps a second Submit from moving the same coordinates twice.
    const Atlas::Region& region = *std::exchange(batch.making, nullptr);
    batch.texture = region.texture;
    const size_t end = i + 1 < batches.size() ? batches[i + 1].firstVertex : vertices.size();
    for (size_t v = batch.firstVertex; v < end; ++v) {
      vertices[v].uv = region.bottomLeft + (region.topRight - region.bottomLeft) * vertices[v].uv;
    }
  }
  // What was made apart mostly went to the same page.
  const auto joined = std::ranges::unique(batches, [](const Batch& earlier, const Batch& later) {
    return earlier.texture == later.texture && earlier.clip == later.clip;
  });
  // Only neighbours are joined, which keeps the painting order. The first of each run stays, and
  // its vertices reach to the start of the next batch left, so none are lost.
  batches.erase(joined.begin(), joined.end());

  const Vec2Int screen = ScreenSize();
  glViewport(0, 0, screen.x, screen.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // For premultiplied colours; the usual source alpha factor would darken soft edges.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0);
  program.Use();
  glBindVertexArray(layout);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(Vertex), vertices.data(), GL_STREAM_DRAW);

  for (size_t i = 0; i < batches.size(); ++i) {
    const Batch& batch = batches[i];
    // Each edge is rounded by itself, so clips that share an edge neither overlap nor leave a gap:
    // 10.4 to 20.6 becomes 10 to 21.
    const Vec2Int corner = batch.clip.min + 0.5f;
    const Vec2Int size = Vec2Int(batch.clip.max + 0.5f) - corner;
    if (size.x <= 0 || size.y <= 0) continue;
    const size_t end = i + 1 < batches.size() ? batches[i + 1].firstVertex : vertices.size();
    glScissor(corner.x, corner.y, size.x, size.y);
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    glDrawArrays(GL_TRIANGLES, batch.firstVertex, end - batch.firstVertex);
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  return static_cast<int>(batches.size());
}

}  // namespace tovake
