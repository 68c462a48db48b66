// Generated meshes: every generator gives a drawable mesh whose triangles face the way its normals point,
// whose closed shapes are watertight and wound outward, and whose bounds match its size.
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/render/primitives.h"

namespace qv {
namespace {

// Builds meshes from a table of generators and runs one parameterised test over them, then feeds
// degenerate input to two generators. cases() pairs each generator with its expected bounds,
// closedness and volume, and where possible a function giving a point behind the surface. The test
// checks normals and uvs per vertex, then walks the triangles once to collect winding, signed
// volume and directed edges. Open shapes leave before the edge and volume checks.
constexpr float kPi = std::numbers::pi_v<float>;

struct PrimitiveCase {
  const char* name;
  // Called inside the test, so the table holds recipes and no mesh is built while tests are
  // registered.
  std::function<std::shared_ptr<Mesh>()> make;
  glm::vec3 size;    // expected bounds size
  bool closed;       // watertight solid
  // Zero skips the comparison, as for the vase, but a closed shape must still come out positive.
  float volume;      // expected enclosed volume (closed shapes), within 6%
  // The point a surface normal points away from (the centre of a convex shape), for outward checks.
  std::function<glm::vec3(glm::vec3)> inside;
};

glm::vec3 origin(glm::vec3) { return glm::vec3(0.0f); }

// A 2 by 2 square less a 1 by 1 corner, so its area is 3, listed counter-clockwise.
std::vector<glm::vec2> lShape() { return {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}; }

// Expected volumes come from geometry. The star, for example, is eight triangles around its centre
// of area 0.15 each, 1.2 in all, times a depth of 0.5. The star and the L have no inside function,
// because their outlines are not convex.
std::vector<PrimitiveCase> cases() {
  // Gives the nearest point on the ring inside the tube, so (0.7, 0, 0) maps to (0.5, 0, 0). The
  // origin would not do, since normals on the inner side point towards it. The tube never reaches
  // the axis, so normalize gets no zero vector.
  auto torusCore = [](glm::vec3 p) {
    glm::vec2 flat(p.x, p.z);
    flat = glm::normalize(flat) * 0.5f;
    return glm::vec3(flat.x, 0, flat.y);
  };
  // The axis point at the same height; a flat end cap then gives a dot product of zero, which the
  // test's small tolerance admits.
  auto latheAxis = [](glm::vec3 p) { return glm::vec3(0, p.y, 0); };
  return {
      {"cube", [] { return primitives::cube(); }, {1, 1, 1}, true, 1.0f, origin},
      {"box", [] { return primitives::box({2, 0.5f, 3}); }, {2, 0.5f, 3}, true, 3.0f, origin},
      {"sphere", [] { return primitives::sphere(); }, {1, 1, 1}, true, 4.0f / 3 * kPi * 0.125f, origin},
      {"capsule", [] { return primitives::capsule(); }, {1, 2, 1}, true, kPi * 0.25f + 4.0f / 3 * kPi * 0.125f, origin},
      {"cylinder", [] { return primitives::cylinder(); }, {1, 2, 1}, true, kPi * 0.25f * 2, origin},
      {"cone", [] { return primitives::cone(); }, {1, 1, 1}, true, kPi * 0.25f / 3, [](glm::vec3) { return glm::vec3(0, -0.25f, 0); }},
      {"torus", [] { return primitives::torus(0.5f, 0.2f); }, {1.4f, 0.4f, 1.4f}, true, 2 * kPi * kPi * 0.5f * 0.04f, torusCore},
      {"plane", [] { return primitives::plane(); }, {10, 0, 10}, false, 0, [](glm::vec3 p) { return p - glm::vec3(0, 1, 0); }},
      {"quad", [] { return primitives::quad(); }, {1, 1, 0}, false, 0, [](glm::vec3 p) { return p + glm::vec3(0, 0, 1); }},
      {"vase", [] { return primitives::lathe({{0.3f, 0}, {0.5f, 0.5f}, {0.2f, 1.2f}, {0.25f, 1.5f}}); },
       {1, 1.5f, 1}, true, 0.0f, latheAxis},
      {"star", [] { return primitives::extrude({{0, 1}, {0.3f, 0.3f}, {1, 0}, {0.3f, -0.3f}, {0, -1}, {-0.3f, -0.3f}, {-1, 0}, {-0.3f, 0.3f}}, 0.5f); },
       {2, 2, 0.5f}, true, 1.2f * 0.5f, nullptr},
      {"lShapeClockwise", [] { auto o = lShape(); std::reverse(o.begin(), o.end()); return primitives::extrude(o, 1); },
       {2, 2, 1}, true, 3.0f, nullptr},
      // Clamped to 3 segments and 2 rings: a double pyramid of radius 2.
      {"badArguments", [] { return primitives::sphere(-2, 0, -5); }, {3, 4, 2 * std::sqrt(3.0f)}, true, 4.0f * std::sqrt(3.0f), origin},
  };
}

// A positional key, so that seam vertices (same place, other uv) count as the same point.
using Key = std::tuple<long, long, long>;
// Rounds to a ten-thousandth of a unit, so 0.50001 and 0.5 both give 5000 and tiny rounding
// differences do not open a seam.
Key key(glm::vec3 p) { return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)}; }

class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitives, AreConsistent) {
  const PrimitiveCase& c = GetParam();
  auto mesh = c.make();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->validate(), "");
  ASSERT_GT(mesh->triangleCount(), 0u);
  ASSERT_EQ(mesh->normals().size(), mesh->vertexCount());
  ASSERT_EQ(mesh->uvs().size(), mesh->vertexCount());
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(mesh->bounds().size()[axis], c.size[axis], 1e-3f) << axis;

  const auto& p = mesh->positions();
  const auto& n = mesh->normals();
  for (size_t i = 0; i < p.size(); ++i) {
    EXPECT_NEAR(glm::length(n[i]), 1.0f, 1e-4f);
    EXPECT_GE(mesh->uvs()[i].x, 0.0f);
    EXPECT_LE(mesh->uvs()[i].x, 1.0f);
    EXPECT_GE(mesh->uvs()[i].y, 0.0f);
    EXPECT_LE(mesh->uvs()[i].y, 1.0f);
    if (c.inside) {
      EXPECT_GT(glm::dot(n[i], p[i] - c.inside(p[i])), -1e-4f) << "normal " << i << " points inward";
    }
  }
  std::map<std::pair<Key, Key>, int> directed;
  double volume = 0;
  const auto& idx = mesh->indices();
  int wrongWay = 0, degenerate = 0;
  for (size_t t = 0; t < idx.size(); t += 3) {
    glm::vec3 a = p[idx[t]], b = p[idx[t + 1]], d = p[idx[t + 2]];
    // The cross product follows the winding, and its length is twice the triangle's area.
    glm::vec3 face = glm::cross(b - a, d - a);
    if (glm::length(face) < 1e-7f) ++degenerate;
    if (glm::dot(face, n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]]) <= 0) ++wrongWay;
    // Signed volume of the tetrahedron from the origin to this triangle. Over a closed mesh the
    // sum is the enclosed volume, positive when wound outward, wherever the origin lies.
    volume += glm::dot(a, glm::cross(b, d)) / 6.0;
    ++directed[{key(a), key(b)}];
    ++directed[{key(b), key(d)}];
    ++directed[{key(d), key(a)}];
  }
  EXPECT_EQ(degenerate, 0);
  EXPECT_EQ(wrongWay, 0) << "triangles wound against their normals";
  if (!c.closed) return;
  // Watertight with one winding: every edge is walked once each way.
  int open = 0;
  for (const auto& [edge, count] : directed) {
    auto back = directed.find({edge.second, edge.first});
    // A lone triangle would count 3 here, as none of its edges has a partner running back.
    if (count != 1 || back == directed.end() || back->second != 1) ++open;
  }
  EXPECT_EQ(open, 0) << "edges not shared by exactly two triangles in opposite directions";
  EXPECT_GT(volume, 0.0) << "wound inward";
  if (c.volume > 0) {
    // The margin covers faceting: flat triangles enclose slightly less than the round solid.
    EXPECT_NEAR(volume, c.volume, c.volume * 0.06);
  }
}

// The case names become part of the test names, so they must be unique and use only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Generators, Primitives, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Primitives, DegenerateInputGivesAnEmptyMesh) {
  EXPECT_EQ(primitives::lathe({{1, 0}})->vertexCount(), 0u);
  EXPECT_EQ(primitives::lathe({})->vertexCount(), 0u);
  EXPECT_EQ(primitives::extrude({{0, 0}, {1, 1}, {2, 2}}, 1)->vertexCount(), 0u) << "no area";
  EXPECT_EQ(primitives::extrude({{0, 0}, {1, 0}}, 1)->vertexCount(), 0u);
  EXPECT_EQ(primitives::extrude({{0, 0}, {NAN, 0}, {1, 1}}, 1)->vertexCount(), 0u);
  // Two points are the shortest profile that works; the single point above gives nothing.
  EXPECT_EQ(primitives::lathe({{0.5f, 0}, {0.5f, 1}})->validate(), "");
}

}  // namespace
}  // namespace qv
