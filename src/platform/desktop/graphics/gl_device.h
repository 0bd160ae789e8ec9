#pragma once

#include <functional>
#include <optional>

#include "platform/desktop/graphics/render_target.h"
#include "platform/desktop/graphics/scene_painter.h"
#include "platform/graphics/graphics_device.h"

namespace tovake {

class Picture;
class Window;

// Draws with OpenGL ES 3.0, into a frame of its own that is then shown in the window or read back.
class GlDevice : public GraphicsDevice {
 public:
  explicit GlDevice(const Window& window);

  // Draws every camera, and leaves the frame bound for what goes on top.
  void DrawScene(Vec2Int size);
  const RenderTarget& Frame() const { return *frame; }
  // Of the last DrawScene.
  DrawStatistics Statistics() const { return painter.statistics; }

  // Premultiplied, bottom row first. May change any GL state but the framebuffer and the viewport.
  GLuint TextureName(const Texture& texture);

  void Draw(const DrawList& list) override;
  // May change any GL state but the framebuffer and the viewport.
  Pixels Rasterize(const Texture& texture, Vec2Int size) override;
  // Rasterize in two halves, for a sprite drawn from .svg text: the drawing, which needs neither the device nor the
  // running Application and so may run on any thread, and then Drawn. Empty for any other texture.
  static std::function<std::optional<Pixels>()> DrawingOf(const Texture& texture, Vec2Int size);
  static Pixels Drawn(std::string_view name, std::optional<Pixels> drawing, Vec2Int size);
  std::optional<Pixels> DecodeImage(std::span<const uint8_t> file) override;

  int samples = 4;  // for each pixel of the frame; 1 leaves edges jagged

 private:
  void Paint(const DrawList& list, const RenderTarget& target);
  Pixels Render(const Picture& picture, Vec2Int size);

  const Window& window;
  GlTexture white;
  GlCache<GlTexture> textures;
  GlCache<RenderTarget> cameraTargets;
  ScenePainter painter;
  std::optional<RenderTarget> frame;
  bool frameIsPainted = false;
};

}  // namespace tovake
