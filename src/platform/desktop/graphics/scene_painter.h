#pragma once

#include <array>
#include <functional>
#include <memory>

#include "platform/desktop/graphics/gl_resources.h"
#include "platform/graphics/draw_list.h"

namespace tovake {

struct DrawStatistics {
  int drawCalls = 0;
  int triangles = 0;
};

// Draws a list into the bound framebuffer: solid meshes, their outlines, their shadows, then all that is blended.
class ScenePainter {
 public:
  // Gives a texture's GL name, and that of a white one for none.
  using TextureLookup = std::function<GLuint(const Texture*)>;

  explicit ScenePainter(TextureLookup textureName);
  ~ScenePainter();

  void Paint(const DrawList& list);
  void DropOrphans() { meshes.DropOrphans(); }

  DrawStatistics statistics;

 private:
  enum class Pass { Toon, Matte, Unlit, Ghost, Outline, Shadow };  // first one for each Shader
  struct MeshProgram;

  void Clear(const View& view);
  void PaintBackdrop(const View& view);
  void PaintShadows(const DrawList& list);
  void PaintBlended(const DrawList& list);
  void PaintBlendedMesh(const DrawList& list, const MeshDraw& draw);
  void PaintMesh(const DrawList& list, const MeshDraw& draw, Pass pass);
  void PaintQuads(std::span<const QuadVertex> vertices, const Texture* texture, const Mat4& viewProjection);
  void BindTexture(int unit, const Texture* texture);
  const MeshProgram& ProgramFor(Pass pass, bool skinned, bool textured);
  void DrawElements(GLsizei indexCount);

  TextureLookup textureName;
  GlCache<GlMesh> meshes;
  std::array<std::unique_ptr<MeshProgram>, 24> meshPrograms;  // each made when first needed

  GlProgram quadProgram;
  GLint quadViewProjection;
  GlVertexArray quadLayout;
  GlBuffer quadVertices;
  GlBuffer quadIndices;
  size_t quadCapacity = 0;
};

}  // namespace tovake
