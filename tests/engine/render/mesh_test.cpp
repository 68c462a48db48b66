// Meshes: stream consistency, blend-shape morphing and skinning on tiny meshes.
#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/skinned_mesh_renderer.h"
#include "tests/engine/render/render_world.h"

namespace qv {
namespace {

using test::RenderWorld;

// A failure is reported at these lines and not at the caller's, so callers that loop add a
// SCOPED_TRACE to tell the cases apart.
void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// One triangle with two shapes: "open" moves vertex 2 up by 1, "wide" moves vertices 0 and 1 apart by 1.
std::shared_ptr<Mesh> mouth() {
  auto m = Mesh::create("mouth");
  m->setPositions({{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  m->setNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
  m->setIndices({0, 2, 1});
  // These are EXPECT and not ASSERT because a fatal assertion returns without a value, which does
  // not compile in a function that returns a mesh.
  EXPECT_TRUE(m->addBlendShape("open", {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}}));
  EXPECT_TRUE(m->addBlendShape("wide", {{-1, 0, 0}, {1, 0, 0}, {0, 0, 0}}, {{0, 1, 0}, {0, 0, 0}, {0, 0, 0}}));
  return m;
}

// Weights are percentages of a shape's deltas, and the shapes add up. With both at 50, vertex 0
// goes from x -1 to -1 - 0.5 = -1.5 and vertex 2 from y 1 to 1 + 0.5 = 1.5.
TEST(BlendShapes, WeightsMorphAndAddUp) {
  RenderWorld w;
  Scene& s = w.empty();
  auto& r = s.create("face").add<SkinnedMeshRenderer>(mouth());
  ASSERT_EQ(r.blendShapeCount(), 2u);
  EXPECT_EQ(r.blendShapeIndex("wide"), 1);
  EXPECT_EQ(r.blendShapeIndex("nose"), -1);
  struct Case {
    float open, wide;
    glm::vec3 v0, v2;
  };
  const Case cases[] = {{0, 0, {-1, 0, 0}, {0, 1, 0}},
                        {50, 0, {-1, 0, 0}, {0, 1.5f, 0}},
                        {100, 0, {-1, 0, 0}, {0, 2, 0}},
                        {0, 100, {-2, 0, 0}, {0, 1, 0}},
                        {50, 50, {-1.5f, 0, 0}, {0, 1.5f, 0}},
                        {100, 100, {-2, 0, 0}, {0, 2, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "open " << c.open << " wide " << c.wide);
    // Both weights are set in each case, zeros included, because the renderer keeps its weights
    // from one case to the next.
    ASSERT_TRUE(r.setBlendShapeWeight(size_t{0}, c.open));
    ASSERT_TRUE(r.setBlendShapeWeight("wide", c.wide));
    DeformedVertices v;
    r.bakeMesh(v);
    ASSERT_EQ(v.positions.size(), 3u);
    expectNear(v.positions[0], c.v0);
    expectNear(v.positions[2], c.v2);
    // The sum has to be normalised again: at full "wide", (0, 0, -1) plus (0, 1, 0) has length
    // about 1.41.
    EXPECT_NEAR(glm::length(v.normals[0]), 1.0f, 1e-5f);
    if (c.wide > 0) {
      EXPECT_GT(v.normals[0].y, 0.0f) << "the shape's normal delta turns the normal";
    }
    // The bounds must follow the morph: with "open" at 100, vertex 2 is at y 2, beyond the
    // undeformed mesh, whose top is at 1.
    EXPECT_TRUE(r.localBounds().contains(v.positions[2], 1e-5f));
  }
  // The shared mesh never moves.
  expectNear(r.sharedMesh()->positions()[2], {0, 1, 0});
}

TEST(BlendShapes, BadWeightsAreClampedOrRefused) {
  RenderWorld w;
  Scene& s = w.empty();
  auto& r = s.create("face").add<SkinnedMeshRenderer>(mouth());
  // Finite weights outside 0 to 100 are clamped and still return true. NaN, an index past the end
  // and an unknown name return false and leave the revision alone.
  EXPECT_TRUE(r.setBlendShapeWeight(size_t{0}, 150));
  EXPECT_FLOAT_EQ(r.blendShapeWeight(size_t{0}), 100);
  EXPECT_TRUE(r.setBlendShapeWeight(size_t{0}, -20));
  EXPECT_FLOAT_EQ(r.blendShapeWeight(size_t{0}), 0);
  uint64_t rev = r.weightsRevision();
  EXPECT_FALSE(r.setBlendShapeWeight(size_t{0}, NAN));
  EXPECT_FALSE(r.setBlendShapeWeight(size_t{7}, 50));
  EXPECT_FALSE(r.setBlendShapeWeight("nose", 50));
  EXPECT_EQ(r.weightsRevision(), rev);
  EXPECT_FLOAT_EQ(r.blendShapeWeight(size_t{7}), 0);
  // One line, not one per call: a per-frame step with a wrong index would flood the log.
  int lines = 0;
  // The three refused calls above may leave only one line between them that mentions a blend
  // shape.
  for (const auto& l : w.engine.log().pending()) lines += l.find("blend shape") != std::string::npos;
  EXPECT_EQ(lines, 1);

  // A mesh swap keeps weights of shapes the new mesh also has and drops the rest.
  r.setBlendShapeWeight(size_t{1}, 40);
  auto smaller = mouth();
  smaller->clearBlendShapes();
  smaller->addBlendShape("open", {{0, 0, 0}, {0, 0, 0}, {0, 2, 0}});
  // "wide" had weight 40 but is not in the new mesh, so index 1 is now past the end and reads as
  // 0.
  r.setSharedMesh(smaller);
  EXPECT_EQ(r.blendShapeCount(), 1u);
  EXPECT_FLOAT_EQ(r.blendShapeWeight(size_t{1}), 0);
  r.setSharedMesh(nullptr);
  DeformedVertices v;
  // A renderer without a mesh bakes to no vertices instead of failing.
  r.bakeMesh(v);
  EXPECT_TRUE(v.positions.empty());
}

TEST(Skinning, VerticesFollowTheirBones) {
  RenderWorld w;
  Scene& s = w.empty();
  auto mesh = Mesh::create("arm");
  mesh->setPositions({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}});
  mesh->setNormals({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
  mesh->setIndices({0, 1, 2});
  BoneWeight root, half, tip;
  // root and tip leave their weights at the default, which the results below show to put
  // everything on the first bone listed.
  tip.bone = {1, 0, 0, 0};
  half.bone = {0, 1, 0, 0};
  half.weight = {1, 1, 0, 0};  // normalised to a half each
  ASSERT_TRUE(mesh->setBoneWeights({root, half, tip}));
  GameObject& body = s.create("body");
  // Baked positions are relative to the renderer, so this shift by 5 must not appear in any result
  // below.
  body.transform().setPosition({5, 0, 0});
  // Both bones are direct children of the body, so their local matrices are already relative to
  // the renderer. A bone further down would need its parents' matrices included in its bind pose.
  GameObject& shoulder = s.create("shoulder", &body);
  GameObject& hand = s.create("hand", &body);
  hand.transform().setLocalPosition({0, 2, 0});
  // Bind poses: each bone's world-to-bone matrix taken relative to the renderer at bind time.
  mesh->setBindPoses({glm::inverse(shoulder.transform().localMatrix()), glm::inverse(hand.transform().localMatrix())});
  auto& r = body.add<SkinnedMeshRenderer>(mesh);
  // The order must match the bind poses and the indices in the bone weights: shoulder is 0 and
  // hand is 1.
  r.setBones({&shoulder, &hand});

  DeformedVertices v;
  r.bakeMesh(v);
  expectNear(v.positions[2], {0, 2, 0});  // at rest nothing moves

  hand.transform().setLocalPosition({1, 2, 0});  // the hand moves right by one
  r.bakeMesh(v);
  expectNear(v.positions[0], {0, 0, 0});
  // Half of the resting (0, 1, 0) from the shoulder and half of the moved (1, 1, 0) from the hand
  // give (0.5, 1, 0).
  expectNear(v.positions[1], {0.5f, 1, 0});
  expectNear(v.positions[2], {1, 2, 0});

  hand.transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  r.bakeMesh(v);
  expectNear(v.normals[2], {0, 1, 0});  // the tip's normal turns with its bone

  // A destroyed bone leaves its share in the bind pose.
  s.destroyNow(hand);
  r.bakeMesh(v);
  expectNear(v.positions[2], {0, 2, 0});
}

TEST(Mesh, StreamsStayConsistent) {
  auto m = Mesh::create("m");
  m->setPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  // Every per-vertex stream needs one entry per position, so one normal for four vertices is
  // refused.
  EXPECT_FALSE(m->setNormals({{0, 0, 1}}));
  EXPECT_TRUE(m->setUvs({{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
  EXPECT_FALSE(m->setIndices({0, 1, 4})) << "index past the vertices";
  EXPECT_FALSE(m->setIndices({0, 1})) << "not whole triangles";
  ASSERT_TRUE(m->setIndices({0, 2, 1, 1, 2, 3}));
  EXPECT_EQ(m->subMeshCount(), 1u);
  EXPECT_TRUE(m->setSubMeshes({{0, 3}, {3, 3}}));
  // The pairs are a first index and a count: starting at 3 with 6 more reaches 9, but there are
  // only 6 indices.
  EXPECT_FALSE(m->setSubMeshes({{0, 3}, {3, 6}})) << "runs past the indices";
  EXPECT_FALSE(m->addBlendShape("s", {{0, 0, 0}})) << "wrong length";
  EXPECT_TRUE(m->addBlendShape("s", std::vector<glm::vec3>(4)));
  EXPECT_FALSE(m->addBlendShape("s", std::vector<glm::vec3>(4))) << "duplicate name";
  EXPECT_FALSE(m->addBlendShape("", std::vector<glm::vec3>(4)));
  BoneWeight bad;
  bad.bone = {-1, 0, 0, 0};
  // The length is right here, so the negative bone index alone is the cause of the refusal.
  EXPECT_FALSE(m->setBoneWeights(std::vector<BoneWeight>(4, bad)));
  EXPECT_EQ(m->validate(), "");
  EXPECT_EQ(m->bounds().size(), glm::vec3(1, 1, 0));

  uint64_t rev = m->revision();
  m->setPositions({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});  // fewer vertices: what no longer fits goes
  EXPECT_GT(m->revision(), rev);
  EXPECT_TRUE(m->uvs().empty());
  // All triangles go, even (0, 2, 1), whose vertices would still exist among the three that are
  // left.
  EXPECT_TRUE(m->indices().empty());
  EXPECT_EQ(m->blendShapeCount(), 0u);
  EXPECT_EQ(m->bounds().size(), glm::vec3(2, 2, 0));
  EXPECT_EQ(m->validate(), "");
}

TEST(Mesh, AppendMovesGeometryAndKeepsStreamsInStep) {
  auto a = primitives::cube();
  // The counts are taken first because append changes the mesh in place.
  size_t n = a->vertexCount(), t = a->triangleCount();
  a->addBlendShape("bulge", std::vector<glm::vec3>(n, glm::vec3(0, 0.1f, 0)));
  auto b = primitives::quad();
  a->append(*b, glm::translate(glm::mat4(1.0f), glm::vec3(0, 3, 0)));
  EXPECT_EQ(a->vertexCount(), n + b->vertexCount());
  EXPECT_EQ(a->triangleCount(), t + b->triangleCount());
  EXPECT_EQ(a->validate(), "");
  // The quad reaches half a unit above its centre, so moving it up by 3 puts the top at 3.5.
  EXPECT_NEAR(a->bounds().max().y, 3.5f, 1e-5f);
  EXPECT_EQ(a->blendShapes()[0].deltaPositions.back(), glm::vec3(0)) << "appended vertices do not morph";
}

}  // namespace
}  // namespace qv
