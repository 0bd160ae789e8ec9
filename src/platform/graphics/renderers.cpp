/*
 * Turns scene objects into entries of a DrawList: meshes with posed limbs, flat sprites and soft
 * ground patches. Renderers enter a shared list in Graphics when enabled and leave it when
 * disabled, and Draw tells whether anything was added. Shading comes from the material in a slot
 * or, if that is empty, from the subclass's PlainShading. Private copies of materials and meshes
 * are made only on request, and the public reference then points to the copy.
 */
#include "platform/graphics/renderers.h"

#include "platform/data/describe.h"
#include "platform/graphics/graphics.h"

namespace tovake {

// Searches depth first: a child's whole branch comes before its next sibling, and the first match
// wins. The root itself is not tested.
Transform* FindLimb(const Transform& root, std::string_view name) {
  for (Transform* child : root.Children()) {
    if (child->GetName() == name) return child;
    if (Transform* found = FindLimb(*child, name)) return found;
  }
  return nullptr;
}

void Renderer::Describe(Type<Renderer>& type) { type.Extends<Component>().FIELD(materials).FIELD(sortingLayer); }

void Renderer::OnEnable() { App().Get<Graphics>().renderers.push_back(this); }

void Renderer::OnDisable() {
  // The list holds plain pointers, so a renderer must be gone from it before it is destroyed.
  std::erase(App().Get<Graphics>().renderers, this);
  visible = false;
}

Material& Renderer::GetMaterial(int index) {
  materials.resize(MaterialCount());
  ownMaterials.resize(materials.size());
  std::unique_ptr<Material>& own = ownMaterials.at(index);
  // A slot that no longer points to our copy was given another material, so that one is copied
  // afresh. This destroys the earlier copy, and with it any reference returned for this slot
  // before.
  if (!own || materials[index] != own.get()) {
    own = std::make_unique<Material>(ShadingAt(index));
    materials[index] = *own;
  }
  return *own;
}

void Renderer::SetMaterial(Ref<Material> material, int index) {
  // Setting index 2 on an empty list makes three slots; the first two stay empty and draw with the
  // plain shading.
  materials.resize(std::max(MaterialCount(), index + 1));
  materials.at(index) = material;
}

Shading Renderer::ShadingAt(int index) const {
  if (index < std::ssize(materials) && materials[index]) return *materials[index];
  return PlainShading();
}

void MeshRenderer::Describe(Type<MeshRenderer>& type) {
  type.Extends<Renderer>().FIELD(mesh).FIELD(color).FIELD(castsShadow);
}
REGISTER_TYPE(MeshRenderer);

void MeshRenderer::OnLoaded() {
  if (mesh) FindLimbs();
}

void MeshRenderer::FindLimbs() {
  limbs.clear();
  // Limbs are stored in the order of the mesh's names, which CurrentPose relies on to match
  // matrices to bones.
  for (const std::string& name : mesh->LimbNames()) {
    limbs.emplace_back(FindLimb(GetTransform(), name));
    if (!limbs.back()) throw DataError("the mesh has a limb '" + name + "', but no descendant has that name");
  }
}

Mesh& MeshRenderer::GetOwnMesh() {
  // Also true when `mesh` was set to another one since, which is then copied in turn. `mesh` must
  // not be null.
  if (!ownMesh || mesh != ownMesh.get()) {
    ownMesh = mesh->Copy();
    mesh = *ownMesh;
  }
  return *ownMesh;
}

std::span<const Mat4> MeshRenderer::CurrentPose() {
  if (limbs.size() != mesh->LimbNames().size()) FindLimbs();
  // Bone 0 is the object itself, and the limbs follow from 1.
  pose.assign(1, GetTransform().LocalToWorld());
  for (const Ref<Transform>& limb : limbs) {
    // A hidden limb is scaled to nothing and not left out, so that the bones after it keep their
    // indices.
    pose.push_back(limb->GetGameObject().IsActiveSelf() ? limb->LocalToWorld() : ComposeMatrix({}, {}, {}));
  }
  return pose;
}

bool MeshRenderer::Draw(DrawList& list) {
  constexpr float kCoarseBelow = 85;  // pixels per unit of the mesh
  if (!mesh || color.a <= 0) return false;
  const std::span<const Mat4> bones = CurrentPose();
  // At 100 pixels per unit and a scale of 0.5, a unit of the mesh covers 50 pixels, and the coarse
  // mesh is drawn.
  const bool isSmall = list.view.PixelsPerUnit(Vec3(bones[0][3])) * GetTransform().WorldScale().x < kCoarseBelow;
  const Mesh& shown = isSmall ? mesh->Coarse() : *mesh;
  Bounds bounds;
  for (const Mat4& bone : bones) {
    // The box of the whole mesh is carried along by each bone, so the sum is too large rather than
    // too small.
    const Bounds part = shown.GetGeometry().bounds.Transformed(bone);
    if (!part.IsEmpty()) bounds.Add(part.min), bounds.Add(part.max);
  }
  // A mesh out of view is still drawn if its shadow may reach into it.
  if (!list.view.Sees(castsShadow ? list.view.WithShadow(bounds) : bounds)) return false;

  for (int i = 0; i < MaterialCount(); ++i) {
    MeshDraw& draw = list.Add(shown, ShadingAt(i), bones, sortingLayer);
    draw.shading.color = draw.shading.color * color;
    // Further materials draw the same mesh again, so one shadow is enough.
    draw.castsShadow = castsShadow && i == 0;
  }
  return true;
}

void SpriteRenderer::Describe(Type<SpriteRenderer>& type) {
  type.Extends<Renderer>().OPTIONAL(sprite).FIELD(color).FIELD(pixelsPerUnit);
}
REGISTER_TYPE(SpriteRenderer);

bool SpriteRenderer::Draw(DrawList& list) {
  if (!sprite || color.a <= 0) return false;
  const Mesh& quad = App().Get<Graphics>().UnitQuad();
  // Scales the unit quad to the sprite: 200 pixels at 100 per unit make 2 units.
  const Mat4 matrix = GetTransform().LocalToWorld() * ComposeMatrix({}, {}, {Vec2(sprite->size) / pixelsPerUnit, 1});
  if (!list.view.Sees(quad.GetGeometry().bounds.Transformed(matrix))) return false;

  Shading& shading = list.Add(quad, ShadingAt(0), {&matrix, 1}, sortingLayer).shading;
  shading.color = shading.color * color;
  shading.mainTexture = sprite;
  return true;
}

void BlobShadow::Describe(Type<BlobShadow>& type) {
  type.Extends<Renderer>().FIELD(sprite).FIELD(size).FIELD(groundHeight).FIELD(color);
}
REGISTER_TYPE(BlobShadow);

bool BlobShadow::Draw(DrawList& list) {
  constexpr float kLift = 0.02f;  // clear of the ground's depth
  const Vec3 position = GetTransform().Position();
  // Half of `size` at ground height, less with distance: a size of 1.4 gives 0.7 on the ground and
  // about 0.44 two units above it.
  const float radius = size * GetTransform().WorldScale().x / (2 + std::abs(position.y - groundHeight) * 0.6f);
  list.Quads(sprite, sortingLayer)
      .Add({position.x, groundHeight + kLift, position.z}, kRight * radius, kForward * radius, Premultiplied(color));
  return true;
}

}  // namespace tovake
