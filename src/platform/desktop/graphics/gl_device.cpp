/*
 * Turns draw lists into images. DrawScene hands the device to Graphics, and a Draw goes either to
 * the shared frame or to a target kept for the view's texture; both end in Paint. Textures are
 * made on demand by TextureName, which takes a camera's target if there is one and otherwise
 * uploads what Rasterize gives. Rasterizing a Picture comes back to Paint, so Paint makes its
 * textures before it binds its own target.
 */
#include "platform/desktop/graphics/gl_device.h"

#include "platform/desktop/graphics/image_files.h"
#include "platform/desktop/window.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/images/picture.h"

namespace tovake {
namespace {

constexpr int kPictureSamples = 4;

// A picture may be asked for in the middle of other drawing.
class FramebufferKeeper {
 public:
  // Only the draw binding is saved; the destructor binds it for reading as well as drawing.
  FramebufferKeeper() {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
  }
  ~FramebufferKeeper() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  }

 private:
  GLint framebuffer = 0;
  GLint viewport[4] = {};
};

}  // namespace

GlDevice::GlDevice(const Window& window)
    : window(window),
      white(Upload({{1, 1}, {Color32::From(kWhite)}}, false, true)),
      painter([this](const Texture* texture) { return texture ? TextureName(*texture) : GLuint(white); }) {}

void GlDevice::DrawScene(Vec2Int size) {
  textures.DropOrphans();
  cameraTargets.DropOrphans();
  painter.DropOrphans();
  painter.statistics = {};
  if (!frame || frame->Size() != size || frame->Samples() != samples) frame.emplace(size, samples);

  frameIsPainted = false;
  App().Get<Graphics>().Render(*this);
  if (!frameIsPainted) frame->Clear();
  frame->Resolve();
}

void GlDevice::Draw(const DrawList& list) {
  const View& view = list.view;
  if (const Texture* texture = view.target) {
    // Smooth edges may have been given up since the target was made.
    const RenderTarget* made = cameraTargets.Find(*texture, texture->Revision());
    if (made && made->Samples() != samples) cameraTargets.Drop(*texture);
    const RenderTarget& target =
        cameraTargets.Get(*texture, texture->Revision(), [&] { return RenderTarget(texture->size, samples); });
    Paint(list, target);
    target.Resolve();
    return;
  }
  const bool coversFrame = view.background && view.viewport == Rect{{0, 0}, frame->Size()};
  // The first Draw into the frame clears it, unless its own background is about to fill the whole
  // of it. The exchange lets later cameras draw over what is there.
  if (!std::exchange(frameIsPainted, true) && !coversFrame) frame->Clear();
  Paint(list, *frame);
}

void GlDevice::Paint(const DrawList& list, const RenderTarget& target) {
  // Making a texture may mean painting a picture, which cannot happen in the middle of this painting.
  const auto prepare = [this](const Texture* texture) {
    if (texture) TextureName(*texture);
  };
  prepare(list.view.backdrop);
  for (const MeshDraw& draw : list.meshes) prepare(draw.shading.mainTexture), prepare(draw.shading.secondTexture);
  for (const QuadBatch& batch : list.batches) prepare(batch.texture);

  target.BindForScene();
  painter.Paint(list);
}

GLuint GlDevice::TextureName(const Texture& texture) {
  if (const RenderTarget* target = cameraTargets.Find(texture, texture.Revision())) return target->TextureName();
  return textures.Get(texture, texture.Revision(),
                      [&] { return Upload(Rasterize(texture, texture.size), texture.mipmap, texture.repeat); });
}

Pixels GlDevice::Rasterize(const Texture& texture, Vec2Int size) {
  if (const auto drawing = DrawingOf(texture, size)) return Drawn(texture.DebugName(), drawing(), size);
  const auto* picture = dynamic_cast<const Picture*>(&texture);
  // Only a Picture without pixels of its own is composed at the size asked for; the rest is
  // stretched from existing pixels.
  if (!picture || picture->HoldsPixels()) return Resized(texture.Texture::GetPixels(), size);
  return Render(*picture, size);
}

std::function<std::optional<Pixels>()> GlDevice::DrawingOf(const Texture& texture, Vec2Int size) {
  const auto* sprite = dynamic_cast<const Sprite*>(&texture);
  if (!sprite || sprite->HoldsPixels() || dynamic_cast<const Picture*>(sprite)) return {};
  return [svg = sprite->svg, size] { return DrawSvg(svg, size); };
}

Pixels GlDevice::Drawn(std::string_view name, std::optional<Pixels> drawing, Vec2Int size) {
  if (drawing) return std::move(*drawing);
  LogError("{}: the drawing could not be read", name);
  return Resized({}, size);
}

Pixels GlDevice::Render(const Picture& picture, Vec2Int size) {
  window.MakeCurrent();
  // Declared before target and so destroyed after it: deleting a bound framebuffer falls back to
  // framebuffer 0, and only then is the caller's bound again.
  const FramebufferKeeper keeper;
  DrawList list;
  picture.Compose(list, size);
  const RenderTarget target(size, kPictureSamples);
  Paint(list, target);
  target.Resolve();
  Pixels pixels = target.Read();
  if (picture.mask) {
    // The mask may be a Picture that renders in turn, so this target is read first. Equal sizes
    // let one index serve both images, and alpha 200 under a mask of 128 becomes 200 * 128 / 255 =
    // 100.
    const Pixels mask = Rasterize(*picture.mask, size);
    for (size_t i = 0; i < pixels.colors.size(); ++i) pixels.colors[i].a = pixels.colors[i].a * mask.colors[i].a / 255;
  }
  return pixels;
}

std::optional<Pixels> GlDevice::DecodeImage(std::span<const uint8_t> file) { return DecodeImageFile(file); }

}  // namespace tovake
