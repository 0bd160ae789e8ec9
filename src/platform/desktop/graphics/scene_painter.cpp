/*
 * Draws one DrawList into the bound framebuffer. Paint clears the view, then draws solid meshes,
 * their outlines, shadows on the ground, and finally blended meshes and quads, changing the depth
 * and blend state between these stages. Meshes go through PaintMesh, which picks the shader
 * program and the range of triangles for a pass; quads go through PaintQuads, and both end in
 * DrawElements, which keeps the statistics. Mesh buffers and mesh programs are made on first use
 * and kept for later draws.
 */
#include "platform/desktop/graphics/scene_painter.h"

#include <cstddef>
#include <string>

#include "platform/desktop/graphics/shaders.h"

namespace tovake {
namespace {

void Set(GLint uniform, Vec3 v) { glUniform3f(uniform, v.x, v.y, v.z); }
void Set(GLint uniform, Color c) { glUniform4f(uniform, c.r, c.g, c.b, c.a); }

void Switch(GLenum capability, bool on) { on ? glEnable(capability) : glDisable(capability); }

}  // namespace

struct ScenePainter::MeshProgram : GlProgram {
  explicit MeshProgram(std::string_view switches) : GlProgram(kMeshVertexShader, kMeshFragmentShader, switches) {
    // glUniform acts on the program in use. Samplers start out at unit 0, where the main texture
    // goes, so only the second one needs setting.
    Use();
    glUniform1i(Uniform("secondTexture"), 1);
  }

  void SetView(const View& view) const {
    glUniformMatrix4fv(viewProjection, 1, GL_FALSE, &view.viewProjection[0][0]);
    Set(toLight, view.toLight);
    Set(toCamera, -view.forward);
    Set(lightColor, Vec3(view.lightColor.r, view.lightColor.g, view.lightColor.b));
  }

  void SetShading(const Shading& shading, const View& view) const {
    Set(tint, shading.color);
    Set(flash, shading.flashColor);
    Set(firstShade, shading.firstShadeColor.WithAlpha(shading.useBaseAsFirstShade));
    Set(secondShade, shading.secondShadeColor.WithAlpha(shading.useFirstAsSecondShade));
    glUniform4f(surface, shading.emission, shading.rim, shading.additive, shading.fadeAmount);
    glUniform2f(fresnel, shading.fresnelScale, shading.fresnelPower);
    glUniform2f(outlineWidth, shading.outlineWidth, 2 * view.maxOutlineWidth * view.spread);
    glUniform4f(uvTransform, shading.textureScale.x, shading.textureScale.y, shading.textureOffset.x,
                shading.textureOffset.y);
    glUniform1f(textureBlend, shading.textureBlend);
  }

  // Looked up once the base class has linked the program. A variant that does not use a name gets
  // -1, which glUniform ignores, so SetView and SetShading need not know the variant.
  const GLint viewProjection = Uniform("viewProjection");
  const GLint matrices = Uniform("matrices");
  const GLint toLight = Uniform("toLight");
  const GLint toCamera = Uniform("toCamera");
  const GLint lightColor = Uniform("lightColor");
  const GLint tint = Uniform("tint");
  const GLint flash = Uniform("flash");
  const GLint firstShade = Uniform("firstShade");
  const GLint secondShade = Uniform("secondShade");
  const GLint surface = Uniform("surface");
  const GLint fresnel = Uniform("fresnel");
  const GLint outlineWidth = Uniform("outlineWidth");
  const GLint uvTransform = Uniform("uvTransform");
  const GLint textureBlend = Uniform("textureBlend");
};

ScenePainter::ScenePainter(TextureLookup textureName)
    : textureName(std::move(textureName)),
      quadProgram(kQuadVertexShader, kQuadFragmentShader),
      quadViewProjection(quadProgram.Uniform("viewProjection")) {
  glBindVertexArray(quadLayout);
  glBindBuffer(GL_ARRAY_BUFFER, quadVertices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
  SetVertexAttribute(0, 3, GL_FLOAT, sizeof(QuadVertex), offsetof(QuadVertex, position));
  SetVertexAttribute(1, 2, GL_FLOAT, sizeof(QuadVertex), offsetof(QuadVertex, uv));
  SetVertexAttribute(2, 4, GL_UNSIGNED_BYTE, sizeof(QuadVertex), offsetof(QuadVertex, color));
  glBindVertexArray(0);
}

// Defined here because deleting a MeshProgram through its unique_ptr needs the complete type.
ScenePainter::~ScenePainter() = default;

void ScenePainter::Paint(const DrawList& list) {
  Clear(list.view);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  for (const MeshDraw& draw : list.meshes) {
    // The cast needs the first values of Pass to match those of Shader.
    if (!draw.shading.IsBlended()) PaintMesh(list, draw, static_cast<Pass>(draw.shading.shader));
  }
  // A software driver draws only once it is told to, and then on other threads: so the solid meshes are drawn while the
  // rest is being prepared. Telling it more often costs more than it gains.
  glFlush();
  for (const MeshDraw& draw : list.meshes) {
    if (!draw.shading.IsBlended() && draw.shading.shader == Shader::Toon) PaintMesh(list, draw, Pass::Outline);
  }

  // Equal depth has to pass from here on, because PaintBlendedMesh draws a Toon mesh again over
  // the depth that it has just written. Depth writes go off, so that blended things do not hide
  // one another.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  PaintShadows(list);
  PaintBlended(list);

  glDepthMask(GL_TRUE);
  for (const GLenum capability : {GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST}) glDisable(capability);
  glBindVertexArray(0);
}

void ScenePainter::Clear(const View& view) {
  const Vec2Int corner = view.viewport.min, size = view.viewport.Size();
  glViewport(corner.x, corner.y, size.x, size.y);
  // glClear ignores the viewport but obeys the scissor rectangle, which keeps it from wiping the
  // rest of the target. It also obeys the depth mask, so that has to be on.
  glScissor(corner.x, corner.y, size.x, size.y);
  glEnable(GL_SCISSOR_TEST);
  const Color color = view.background.value_or(kClear);
  glClearColor(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
  glDepthMask(GL_TRUE);
  // Without a background the colours of earlier views stay, while depth and stencil start afresh.
  // PaintShadows counts on a stencil of 0.
  glClear((view.background ? GL_COLOR_BUFFER_BIT : 0) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (view.backdrop) PaintBackdrop(view);
}

void ScenePainter::PaintBackdrop(const View& view) {
  const Vec2 fit = Vec2(view.backdrop->size) / view.viewport.Size();
  // The smaller fit becomes 1 and the other grows, so the backdrop covers the view and the excess
  // is cut off. 200 by 100 in a view of 100 by 100 has a fit of (2, 1) and reaches twice as far as
  // the sides.
  const Vec2 half = fit / std::min(fit.x, fit.y);
  const Color32 white = Color32::From(kWhite);
  const QuadVertex corners[] = {{{-half.x, -half.y, 0}, {0, 0}, white},
                                {{half.x, -half.y, 0}, {1, 0}, white},
                                {{-half.x, half.y, 0}, {0, 1}, white},
                                {{half.x, half.y, 0}, {1, 1}, white}};
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  PaintQuads(corners, view.backdrop, Mat4());
}

// Meshes are flattened onto the ground along the light. The stencil lets each pixel be darkened only once.
void ScenePainter::PaintShadows(const DrawList& list) {
  // A low light would stretch the shadows far over the ground, and a level one would give them no
  // end.
  if (list.view.toLight.y < 0.1f) return;
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_EQUAL, 0, 0xff);
  // A pixel passes at 0 and goes to 1, which also keeps out the shadow of another mesh. One that
  // fails the depth test keeps its 0.
  glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
  for (const MeshDraw& draw : list.meshes) {
    if (draw.castsShadow) PaintMesh(list, draw, Pass::Shadow);
  }
  glDisable(GL_STENCIL_TEST);
}

// Merges two lists by layer. Solid meshes must come first in list.meshes, and the blended ones and
// the batches must each be in rising order of sortingLayer. Meshes of layers 1 and 3 with batches
// of 1 and 2 are drawn as mesh 1, batch 1, batch 2, mesh 3: on a tie the mesh goes first.
void ScenePainter::PaintBlended(const DrawList& list) {
  auto mesh = std::ranges::find_if(list.meshes, [](const MeshDraw& draw) { return draw.shading.IsBlended(); });
  for (const QuadBatch& batch : list.batches) {
    for (; mesh != list.meshes.end() && mesh->sortingLayer <= batch.sortingLayer; ++mesh) PaintBlendedMesh(list, *mesh);
    if (!batch.vertices.empty()) PaintQuads(batch.vertices, batch.texture, list.view.viewProjection);
  }
  for (; mesh != list.meshes.end(); ++mesh) PaintBlendedMesh(list, *mesh);
}

void ScenePainter::PaintBlendedMesh(const DrawList& list, const MeshDraw& draw) {
  if (draw.shading.shader != Shader::Toon) {
    PaintMesh(list, draw, static_cast<Pass>(draw.shading.shader));
    return;
  }
  // Its depth goes first, so that a see-through model shows its surface and not its insides.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_TRUE);
  PaintMesh(list, draw, Pass::Toon);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_FALSE);
  PaintMesh(list, draw, Pass::Toon);
}

void ScenePainter::PaintMesh(const DrawList& list, const MeshDraw& draw, Pass pass) {
  const Shading& shading = draw.shading;
  if (pass == Pass::Outline && shading.outlineWidth <= 0) return;
  GlMesh& mesh = meshes.Get(*draw.mesh, draw.mesh->Revision(), [&] { return GlMesh(draw.mesh->GetGeometry()); });
  GlMesh::Role lastRole = GlMesh::kOnGround;
  if (pass == Pass::Outline) lastRole = GlMesh::kOutlined;
  if (pass == Pass::Shadow) lastRole = GlMesh::kRaised;
  const GLsizei count = mesh.Bind(draw.parts, lastRole);
  if (count == 0) return;

  // Without a main texture, the second one is left out too.
  const bool textured = shading.mainTexture && pass != Pass::Outline && pass != Pass::Shadow;
  if (textured) {
    // Unit 0 comes last and so stays active; Upload and RenderTarget bind their textures to
    // whichever unit that is.
    BindTexture(1, shading.secondTexture);
    BindTexture(0, shading.mainTexture);
  }
  const MeshProgram& program = ProgramFor(pass, draw.matrixCount > 1, textured);
  program.Use();
  program.SetView(list.view);
  program.SetShading(shading, list.view);
  const Mat4& matrix = list.matrices[draw.firstMatrix];
  glUniformMatrix4fv(program.matrices, static_cast<GLsizei>(draw.matrixCount), GL_FALSE, &matrix[0][0]);

  // A negative determinant means that the matrix mirrors the mesh, which reverses its winding; a
  // scale of -1 along x gives -1 here. Only the first matrix is tested, so the others of a skinned
  // mesh are taken to agree.
  const bool mirrored = Dot(Cross(Vec3(matrix[0]), Vec3(matrix[1])), Vec3(matrix[2])) < 0;
  glFrontFace(mirrored ? GL_CCW : GL_CW);
  // The outline keeps only back faces, so that the nearer surface already drawn can hide all but a
  // rim. That needs culling even for a double-sided mesh.
  glCullFace(pass == Pass::Outline ? GL_FRONT : GL_BACK);
  Switch(GL_CULL_FACE, pass == Pass::Outline || !shading.doubleSided);
  DrawElements(count);
}

void ScenePainter::PaintQuads(std::span<const QuadVertex> vertices, const Texture* texture,
                              const Mat4& viewProjection) {
  BindTexture(0, texture);
  quadProgram.Use();
  glUniformMatrix4fv(quadViewProjection, 1, GL_FALSE, &viewProjection[0][0]);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(quadLayout);
  glBindBuffer(GL_ARRAY_BUFFER, quadVertices);
  glBufferData(GL_ARRAY_BUFFER, vertices.size_bytes(), vertices.data(), GL_STREAM_DRAW);

  const size_t quadCount = vertices.size() / 4;
  // The index pattern is the same for each quad, so one buffer also serves smaller draws and only
  // grows: 10 quads make room for 1024, and a later 1100 for 2200.
  if (quadCount > quadCapacity) {
    quadCapacity = std::max<size_t>(2 * quadCount, 1024);
    std::vector<uint32_t> indices;
    for (uint32_t i = 0; i < quadCapacity * 4; i += 4)
      indices.insert(indices.end(), {i, i + 2, i + 1, i + 1, i + 2, i + 3});
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32_t), indices.data(), GL_STATIC_DRAW);
  }
  DrawElements(static_cast<GLsizei>(quadCount * 6));
}

void ScenePainter::BindTexture(int unit, const Texture* texture) {
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, textureName(texture));
}

const ScenePainter::MeshProgram& ScenePainter::ProgramFor(Pass pass, bool skinned, bool textured) {
  constexpr const char* kPassNames[] = {"TOON", "MATTE", "UNLIT", "GHOST", "OUTLINE", "SHADOW"};
  // Six passes of four variants fill slots 0 to 23: pass 4, skinned and without a texture, is 4 *
  // 4 + 2 = 18. kPassNames has to keep the order of Pass.
  std::unique_ptr<MeshProgram>& program = meshPrograms[static_cast<int>(pass) * 4 + skinned * 2 + textured];
  if (!program) {
    std::string switches = std::string("#define ") + kPassNames[static_cast<int>(pass)] + "\n";
    if (skinned) switches += "#define SKINNED\n#define MAX_BONES " + std::to_string(Mesh::kMaxBones) + "\n";
    if (textured) switches += "#define TEXTURED\n";
    program = std::make_unique<MeshProgram>(switches);
  }
  return *program;
}

void ScenePainter::DrawElements(GLsizei indexCount) {
  glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
  ++statistics.drawCalls;
  statistics.triangles += indexCount / 3;
}

}  // namespace tovake
