/*
 * Turns one shape into triangles, and those into all its copies. Tessellate picks a builder; some
 * turn a profile about the y axis, others lay out their own vertices, and AddGrid joins the rows.
 * Vertices need their normals before they are joined, because AddTriangle takes the winding from
 * them. Build then gives the one piece its outline, facets and colours before it stamps out the
 * copies.
 */
#include "platform/graphics/models/shape.h"

#include <array>
#include <map>
#include <numeric>

namespace tovake {
namespace {

// Builders put a shade in each vertex's uv.y: 0 where the shape has its own colour, 1 where it has faded.

// A point of a shape's outline in the half plane of radius and height, from the bottom up.
struct ProfilePoint {
  Vec2 position;
  Vec2 normal;
};
using Profile = std::vector<ProfilePoint>;

Vec2 Direction(float degrees) { return {std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad)}; }

// A number given in the shape wins, whatever the detail. Otherwise a diameter of 0.25 gives 5 + 21
// * 0.5 = 15.5, rounded to an even 16, and at half detail 7.75 becomes 8. The cap of 32 comes
// before the detail, the floor of 6 after it.
int SidesFor(const Shape& shape, float diameter) {
  if (shape.sides) return shape.sides;
  const float sides = std::min(5 + 21 * std::sqrt(std::abs(diameter)), 32.0f) * shape.detail;
  return std::max(6, 2 * RoundToInt(sides / 2));
}

// Makes steps + 1 points. With a radius of 0 they share one place while their normals still sweep
// from one angle to the other, which is how sharp edges and the corners of a box are made.
void AddArc(Profile& profile, Vec2 center, float radius, float from, float to, int steps) {
  for (int i = 0; i <= steps; ++i) {
    const Vec2 normal = Direction(from + (to - from) * i / steps);
    profile.push_back({center + normal * radius, normal});
  }
}

// Adds the triangle facing the way of its vertices' normals, unless it has no area.
void AddTriangle(Geometry& geometry, uint32_t a, uint32_t b, uint32_t c) {
  const auto& v = geometry.vertices;
  const Vec3 face = Cross(v[b].position - v[a].position, v[c].position - v[a].position);
  if (SqrLength(face) < 1e-13f) return;
  if (Dot(face, v[a].normal + v[b].normal + v[c].normal) < 0) std::swap(b, c);
  geometry.indices.insert(geometry.indices.end(), {a, b, c});
}

// Joins the vertices from `first` on, which lie in rows of `columns`.
void AddGrid(Geometry& geometry, uint32_t first, uint32_t columns) {
  // Runs to the end of the list, so it must be called before anything else is added. The bound
  // leaves out the last row, which has none after it to join.
  for (uint32_t i = first; i + columns + 1 < geometry.vertices.size(); ++i) {
    // The last of a row has no right neighbour: with 3 columns, vertex 2 would be tied to vertex 3
    // of the next row. Closed shapes therefore repeat their first column at the end.
    if ((i - first) % columns == columns - 1) continue;
    AddTriangle(geometry, i, i + 1, i + columns);
    AddTriangle(geometry, i + 1, i + columns + 1, i + columns);
  }
}

// Turns the profile about the y axis, through an arc centred on +z, where 90 degrees points. A
// quarter arc of 16 sides takes 4 steps and 5 columns; in a full turn the first and last columns
// coincide. The shade follows the height.
Geometry Lathe(const Profile& profile, int sides, float arc) {
  const auto [low, high] = std::ranges::minmax(profile, {}, [](const ProfilePoint& p) { return p.position.y; });
  const int steps = std::max(1, CeilToInt(sides * arc / 360));
  Geometry geometry;
  for (const auto& [position, normal] : profile) {
    for (int i = 0; i <= steps; ++i) {
      const float u = static_cast<float>(i) / steps;
      const Vec2 out = Direction(90 + arc * (u - 0.5f));
      geometry.vertices.push_back({.position = {out.x * position.x, position.y, out.y * position.x},
                                   .normal = {out.x * normal.x, normal.y, out.y * normal.x},
                                   .uv = {u, InverseLerp(low.position.y, high.position.y, position.y)}});
    }
  }
  AddGrid(geometry, 0, steps + 1);
  return geometry;
}

// Goes through Append so that normals stay square to a squashed surface. A size of 0 on an axis
// therefore gives no triangles at all.
Geometry Scaled(const Geometry& source, Vec3 scale) {
  Geometry geometry;
  geometry.Append(source, ComposeMatrix({}, {}, scale));
  return geometry;
}

Vec3 SizeOf(const Shape& shape) {
  const auto& n = shape.numbers;
  return n.size() == 1 ? Vec3(n[0]) : Vec3(n[0], n[1], n[2]);
}

Geometry Ball(const Shape& shape) {
  const Vec3 size = SizeOf(shape);
  const int sides = SidesFor(shape, std::max(size.x, size.z));
  Profile profile;
  AddArc(profile, {}, 0.5f, -90, 90, std::max(2, sides * 3 / 5));
  return Scaled(Lathe(profile, sides, shape.arc), size);
}

Geometry Dome(const Shape& shape) {
  const Vec3 size = SizeOf(shape);
  const int sides = SidesFor(shape, std::max(size.x, size.z));
  // The two base points face down, and the arc starts at the rim again with a normal facing out,
  // so the edge is sharp.
  Profile profile = {{{0, 0}, {0, -1}}, {{0.5f, 0}, {0, -1}}};
  AddArc(profile, {}, 0.5f, 0, 90, std::max(2, sides / 4));
  return Scaled(Lathe(profile, sides, shape.arc), size * Vec3(1, 2, 1));
}

Geometry Cylinder(const Shape& shape, float taper) {
  const float bottom = shape.numbers[0] / 2, top = bottom * taper, half = shape.numbers[1] / 2;
  // How far the side's normal tilts up. A cone 1 wide and 0.5 high has 0.5 over 0.5, which is 45
  // degrees.
  const float side = std::atan2(bottom - top, 2 * half) * kRadToDeg;
  const float bottomEdge = std::min({shape.round, bottom, half}), topEdge = std::min({shape.round, top, half});
  Profile profile = {{{0, -half}, {0, -1}}};
  // Each edge turns from the cap's normal to the side's. A sharp one is two points in one place,
  // one for each face.
  AddArc(profile, {bottom - bottomEdge, bottomEdge - half}, bottomEdge, -90, side, bottomEdge > 0 ? 2 : 1);
  AddArc(profile, {top - topEdge, half - topEdge}, topEdge, side, 90, topEdge > 0 ? 2 : 1);
  profile.push_back({{0, half}, {0, 1}});
  return Lathe(profile, SidesFor(shape, 2 * std::max(bottom, top)), shape.arc);
}

Geometry Ring(const Shape& shape) {
  Profile profile;
  AddArc(profile, {shape.numbers[0] / 2, 0}, shape.numbers[1] / 2, -180, 180,
         shape.numbers[1] * shape.detail < 0.07f ? 4 : 8);
  return Lathe(profile, SidesFor(shape, shape.numbers[0]), shape.arc);
}

// A ball's eight corners pulled apart; with no rounding they shrink to points.
Geometry Box(const Shape& shape) {
  const Vec3 half = SizeOf(shape) / 2.0f;
  const float radius = std::min({shape.round, half.x, half.y, half.z});
  const int steps = std::clamp(RoundToInt(7 * std::sqrt(radius) * shape.detail), 1, 4);
  const Vec3 inner = half - radius;

  // Positions here are signs that choose a corner, not lengths. The first and last rows have
  // radius 0 and so close the bottom and top from their middles.
  Profile rows = {{{0, -1}, {0, -1}}};
  AddArc(rows, {1, -1}, 0, -90, 0, steps);
  AddArc(rows, {1, 1}, 0, 0, 90, steps);
  rows.push_back({{0, 1}, {0, 1}});
  Profile columns;
  const Vec2 corners[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  for (int i = 0; i < 4; ++i) AddArc(columns, corners[i], 0, 90.0f * i, 90.0f * (i + 1), steps);
  columns.push_back(columns.front());

  Geometry geometry;
  for (const ProfilePoint& row : rows) {
    for (const ProfilePoint& column : columns) {
      const Vec3 normal(column.normal.x * row.normal.x, row.normal.y, column.normal.y * row.normal.x);
      const Vec3 corner(column.position.x * row.position.x, row.position.y, column.position.y * row.position.x);
      Vec3 position = corner * inner + normal * radius;
      const float height = InverseLerp(-half.y, half.y, position.y);
      // Both x and z are drawn in toward the top: with a taper of 0.5, a point halfway up keeps
      // 0.75 of its distance.
      const float width = Lerp(1.0f, shape.taper, height);
      position *= Vec3(width, 1, width);
      geometry.vertices.push_back({.position = position, .normal = normal, .uv = {0.5f, height}});
    }
  }
  AddGrid(geometry, 0, columns.size());
  return geometry;
}

// Each a place and a diameter. At full detail two more are put between each pair, on a smooth curve.
std::vector<Vec4> JointsOf(const Shape& shape) {
  const auto& n = shape.numbers;
  const int last = static_cast<int>(n.size()) / 4 - 1;
  const auto given = [&](int i) {
    const float* joint = &n[4 * std::clamp(i, 0, last)];
    return Vec4(joint[0], joint[1], joint[2], joint[3]);
  };
  // Three joints become 2 * 3 + 1 = 7. With one step t stays 0 and the given joints come back
  // unchanged.
  const int steps = last > 1 && shape.detail >= 1 && !shape.flat ? 3 : 1;
  std::vector<Vec4> joints;
  for (int i = 0; i <= last * steps; ++i) {
    const int at = i / steps;
    const float t = static_cast<float>(i % steps) / steps;
    // The slope at a joint is half the way between its neighbours, so that the pieces meet without
    // a kink; the diameter is smoothed along with the place.
    const Vec4 leaving = (given(at + 1) - given(at - 1)) / 2.0f, arriving = (given(at + 2) - given(at)) / 2.0f;
    joints.push_back(Lerp(given(at), given(at + 1), t * t * (3 - 2 * t)) +
                     (leaving * (1 - t) - arriving * t) * (t * (1 - t)));
  }
  return joints;
}

// A tube through the joints, with a round cap on each end.
Geometry Limb(const Shape& shape) {
  const std::vector<Vec4> joints = JointsOf(shape);
  const int last = static_cast<int>(joints.size()) - 1;
  const auto joint = [&](int i) { return Vec3(joints[i]); };
  const int sides = SidesFor(shape, std::ranges::max(joints, {}, [](Vec4 each) { return each.w; }).w * 0.5f);

  Geometry geometry;
  Vec3 across = Normalized(Vec3(0.9f, 0.13f, 0.21f));
  for (int i = 0; i <= last; ++i) {
    const Vec3 along = Normalized(joint(std::min(i + 1, last)) - joint(std::max(i - 1, 0)));
    // Carrying the last direction on, rather than choosing a new one, keeps the rings from
    // twisting against each other.
    across = Normalized(ProjectOnPlane(across, along));
    Profile rings;
    // The end joints get the rings of half a ball: normal.x narrows a ring while normal.y pushes
    // it along the limb.
    if (i == 0) AddArc(rings, {}, 1, -90, 0, sides > 8 ? 3 : 2);
    if (i == last) AddArc(rings, {}, 1, 0, 90, sides > 8 ? 3 : 2);
    if (rings.empty()) rings.push_back({{1, 0}, {1, 0}});
    for (const ProfilePoint& ring : rings) {
      for (int side = 0; side <= sides; ++side) {
        const Vec2 out = Direction(360.0f * side / sides) * ring.normal.x;
        const Vec3 normal = across * out.x + Cross(along, across) * out.y + along * ring.normal.y;
        // The shade goes by the joint, not the height, so a limb fades along its length whichever
        // way it bends.
        geometry.vertices.push_back({.position = joint(i) + normal * (joints[i].w / 2),
                                     .normal = normal,
                                     .uv = {static_cast<float>(side) / sides, static_cast<float>(i) / last}});
      }
    }
  }
  AddGrid(geometry, 0, sides + 1);
  return geometry;
}

// Twice the signed area of the triangle: above 0 when a, b, c run anticlockwise.
float Turn(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Cuts ears off an anticlockwise polygon.
std::vector<std::array<uint32_t, 3>> Triangulate(const std::vector<Vec2>& corners) {
  std::vector<uint32_t> left(corners.size());
  std::iota(left.begin(), left.end(), 0);
  std::vector<std::array<uint32_t, 3>> triangles;
  // Begins again after each cut, since that may have made an ear of a corner passed over before.
  // Stops when two corners are left or a whole pass finds no ear.
  for (size_t i = 0; left.size() >= 3 && i < left.size();) {
    const std::array ear = {left[(i + left.size() - 1) % left.size()], left[i], left[(i + 1) % left.size()]};
    const Vec2 a = corners[ear[0]], b = corners[ear[1]], c = corners[ear[2]];
    const auto isInside = [&](uint32_t other) {
      const Vec2 p = corners[other];
      return std::ranges::count(ear, other) == 0 && Turn(a, b, p) >= 0 && Turn(b, c, p) >= 0 && Turn(c, a, p) >= 0;
    };
    if (Turn(a, b, c) < 0 || std::ranges::any_of(left, isInside)) {
      ++i;
      continue;
    }
    triangles.push_back(ear);
    left.erase(left.begin() + i);
    i = 0;
  }
  return triangles;
}

// A polygon in the xy plane, given a thickness along z.
Geometry Plate(const Shape& shape) {
  std::vector<Vec2> corners;
  // The first number is the thickness, and the corners follow as x and y.
  for (size_t i = 1; i < shape.numbers.size(); i += 2) corners.emplace_back(shape.numbers[i], shape.numbers[i + 1]);
  float area = 0;
  for (size_t i = 0; i < corners.size(); ++i) area += Turn({}, corners[i], corners[(i + 1) % corners.size()]);
  // Triangulate and the side normals below both expect anticlockwise corners; the sum is negative
  // for clockwise ones.
  if (area < 0) std::ranges::reverse(corners);
  const auto [low, high] = std::ranges::minmax(corners, {}, [](Vec2 corner) { return corner.y; });

  Geometry geometry;
  const auto add = [&, low = low.y, high = high.y](Vec2 corner, float side, Vec3 normal) {
    geometry.vertices.push_back({.position = {corner, side * shape.numbers[0] / 2},
                                 .normal = normal,
                                 .uv = {0.5f, InverseLerp(low, high, corner.y)}});
  };
  const auto triangles = Triangulate(corners);
  for (const float side : {-1.0f, 1.0f}) {
    const auto first = static_cast<uint32_t>(geometry.vertices.size());
    for (const Vec2 corner : corners) add(corner, side, kForward * side);
    // The same triangles serve both faces, because AddTriangle turns them to suit the normals.
    for (const auto& [a, b, c] : triangles) AddTriangle(geometry, first + a, first + b, first + c);
  }
  for (size_t i = 0; i < corners.size(); ++i) {
    const Vec2 from = corners[i], to = corners[(i + 1) % corners.size()];
    // For an anticlockwise polygon this points outward: a bottom edge going toward +x gets (0,
    // -1).
    const Vec3 normal = Normalized(Vec3(to.y - from.y, from.x - to.x, 0));
    for (const float side : {-1.0f, 1.0f}) add(from, side, normal), add(to, side, normal);
    AddGrid(geometry, geometry.vertices.size() - 4, 2);
  }
  return geometry;
}

// Flat on the ground, fading from the middle outward.
Geometry Disc(const Shape& shape) {
  const float diameter = shape.numbers[0];
  const Profile profile = {{{shape.hole / 2, 0}, {0, 1}}, {{diameter / 2, 0}, {0, 1}}};
  Geometry geometry = Lathe(profile, shape.sides ? shape.sides : 2 * SidesFor(shape, diameter), shape.arc);
  // This is the outer row. Both rows have the same height, so Lathe cannot tell them apart for the
  // shade.
  for (size_t i = geometry.vertices.size() / 2; i < geometry.vertices.size(); ++i) geometry.vertices[i].uv.y = 1;
  return geometry;
}

// Flat on the ground, fading toward +z.
Geometry Quad(const Shape& shape) {
  Geometry geometry;
  for (const Vec2 uv : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
    const Vec3 position((uv.x - 0.5f) * shape.numbers[0], 0, (uv.y - 0.5f) * shape.numbers[1]);
    geometry.vertices.push_back({.position = position, .normal = kUp, .uv = uv});
  }
  AddGrid(geometry, 0, 2);
  return geometry;
}

Geometry Tessellate(const Shape& shape) {
  switch (shape.kind) {
    case Shape::Kind::Ball: return Ball(shape);
    case Shape::Kind::Dome: return Dome(shape);
    case Shape::Kind::Box: return Box(shape);
    case Shape::Kind::Cylinder: return Cylinder(shape, shape.taper);
    case Shape::Kind::Cone: return Cylinder(shape, 0);
    case Shape::Kind::Ring: return Ring(shape);
    case Shape::Kind::Limb: return Limb(shape);
    case Shape::Kind::Plate: return Plate(shape);
    case Shape::Kind::Disc: return Disc(shape);
    case Shape::Kind::Quad: return Quad(shape);
  }
  return {};
}

// Vertices in one place move together, or the outline would split along every sharp edge.
void AddOutline(Geometry& geometry) {
  const auto placeOf = [](const Vertex& vertex) {
    const Vec3 p = vertex.position * 2048.0f;
    return std::array{RoundToInt(p.x), RoundToInt(p.y), RoundToInt(p.z)};
  };
  std::map<std::array<int, 3>, Vec3> sums;
  for (const Vertex& vertex : geometry.vertices) {
    Vec3& sum = sums[placeOf(vertex)];
    // Adds only what the sum lacks along this normal, so equal normals count once. The three faces
    // of a box corner give (1, 1, 1), whose length is cut below from 1.73 to 1.4.
    sum += vertex.normal * std::max(0.0f, 1 - Dot(sum, vertex.normal));
  }
  for (Vertex& vertex : geometry.vertices) vertex.outline = ClampLength(sums[placeOf(vertex)], 1.4f);
}

Geometry Faceted(const Geometry& smooth) {
  Geometry geometry;
  for (size_t i = 0; i < smooth.indices.size(); i += 3) {
    const auto corner = [&](int k) { return smooth.vertices[smooth.indices[i + k]]; };
    const Vec3 face = Cross(corner(1).position - corner(0).position, corner(2).position - corner(0).position);
    for (int k = 0; k < 3; ++k) {
      geometry.indices.push_back(geometry.vertices.size());
      geometry.vertices.push_back(corner(k));
      geometry.vertices.back().normal = face / Length(face);
    }
  }
  return geometry;
}

}  // namespace

Geometry Shape::Build(Color bottom, Color top) const {
  Geometry one = Tessellate(*this);
  // Comes before the facets, so that outlines follow the smooth normals; Faceted copies them
  // along.
  if (!bare && kind != Kind::Disc && kind != Kind::Quad) AddOutline(one);
  if (flat) one = Faceted(one);
  for (Vertex& vertex : one.vertices) {
    vertex.color = Color32::From(Lerp(bottom, top, vertex.uv.y));
    vertex.glow = glow;
  }

  Geometry all;
  for (int side = 0; side < (mirror ? 2 : 1); ++side) {
    for (int spoke = 0; spoke < around; ++spoke) {
      const Mat4 spread = ComposeMatrix({}, {}, {side ? -1 : 1, 1, 1}) *
                          ComposeMatrix({}, AngleAxis(360.0f * spoke / around, kUp), Vec3(1));
      for (int i = 0; i < rowCount; ++i) {
        // A copy is scaled, turned and moved to its place in the row, then swung about the y axis,
        // then mirrored in x. A row of 3, with 4 around and a mirror, makes 24 copies.
        all.Append(one, spread * ComposeMatrix(at + rowStep * static_cast<float>(i), Euler(turn), scale));
      }
    }
  }
  return all;
}

}  // namespace tovake
