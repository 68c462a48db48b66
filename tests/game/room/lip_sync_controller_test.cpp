// Lip sync: the five vowel weights share at most 100 in the order A, I, U, E, O, on a small fixture face and
// on the real heroine, whose face clips move her vowel nodes.
#include <array>
#include <numeric>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/room/lip_sync_controller.h"
#include "tests/game/room/heroine_fixture.h"

namespace game::test {
namespace {

using Weights = std::array<float, 5>;

struct ShareCase {
  Weights nodes;
  Weights shapes;
};

class LipShareTest : public ::testing::TestWithParam<ShareCase> {};

TEST_P(LipShareTest, EachVowelTakesItsShareOfWhatTheOnesBeforeItLeft) {
  const ShareCase& c = GetParam();
  Weights got = LipSyncController::share(c.nodes);
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.shapes[i], 1e-4f) << "vowel " << "AIUEO"[i];
  EXPECT_LE(std::accumulate(got.begin(), got.end(), 0.0f), 100.0f + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Vowels, LipShareTest,
    ::testing::Values(ShareCase{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
                      ShareCase{{1, 1, 1, 1, 1}, {100, 0, 0, 0, 0}},        // A first takes everything
                      ShareCase{{0, 1, 1, 0, 0}, {0, 100, 0, 0, 0}},        // I before U
                      ShareCase{{0, 0, 0, 0, 1}, {0, 0, 0, 0, 100}},        // O alone gets it all
                      ShareCase{{0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {50, 25, 12.5f, 6.25f, 3.125f}},
                      ShareCase{{0.2f, 0, 0.5f, 0, 1}, {20, 0, 40, 0, 40}},
                      ShareCase{{1.5f, -1, 0.5f, 0, 0}, {100, 0, 0, 0, 0}},  // a curve beyond 0..1 is held to it
                      ShareCase{{-0.5f, 2, 0, 0, 0}, {0, 100, 0, 0, 0}}));

// A face with eleven shapes (vowels at 6..10) and five loose nodes.
struct LipFixture {
  LipFixture() {
    w.load("lips", [this](qv::Scene& s) {
      auto mesh = qv::Mesh::create("cara");
      mesh->setPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
      mesh->setIndices({0, 1, 2});
      for (int i = 0; i < 11; ++i)
        mesh->addBlendShape("shape" + std::to_string(i), std::vector<glm::vec3>(3, glm::vec3(0, 0, 0.01f)));
      qv::GameObject& model = s.create("modelo");
      face = &s.create("Cara", &model).add<qv::SkinnedMeshRenderer>(mesh);
      lip = &model.add<LipSyncController>();
      lip->targetName = "Cara";
      qv::ObjectRef* refs[] = {&lip->nodeA, &lip->nodeI, &lip->nodeU, &lip->nodeE, &lip->nodeO};
      for (int i = 0; i < 5; ++i) {
        nodes[i] = &s.create(std::string("Lip") + "AIUEO"[i], &model);
        *refs[i] = qv::ObjectRef(nodes[i]);
      }
    });
  }
  void setNodes(const Weights& z) {
    for (int i = 0; i < 5; ++i) nodes[i]->transform().setLocalPosition({0, 0, z[i]});
  }

  qv::test::TestWorld w;
  qv::SkinnedMeshRenderer* face = nullptr;
  LipSyncController* lip = nullptr;
  qv::GameObject* nodes[5] = {};
};

TEST(LipSync, TheNodesDriveShapesSixToTenAfterAnimationAndLeaveTheOthers) {
  LipFixture f;
  f.face->setBlendShapeWeight(size_t{5}, 42.0f);
  f.setNodes({0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
  f.w.step();
  const Weights expected{50, 25, 12.5f, 6.25f, 3.125f};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(f.face->blendShapeWeight(size_t(6 + i)), expected[i], 1e-3f);
  EXPECT_FLOAT_EQ(f.face->blendShapeWeight(size_t{5}), 42.0f);
  EXPECT_FLOAT_EQ(f.face->blendShapeWeight(size_t{0}), 0.0f);
}

TEST(LipSync, AWeightCurveSetInTheSceneMapsTheNodesDepth) {
  LipFixture f;
  f.lip->weightCurve = qv::Curve::linear(0.0f, 0.0f, 0.02f, 1.0f);  // a model whose nodes move 2 cm
  f.setNodes({0.01f, 0, 0, 0, 0.05f});
  f.w.step();
  EXPECT_NEAR(f.face->blendShapeWeight(size_t{6}), 50.0f, 1e-3f);
  EXPECT_NEAR(f.face->blendShapeWeight(size_t{10}), 50.0f, 1e-3f);
}

TEST(LipSync, AMissingFaceOrNodeIsSkipped) {
  LipFixture f;
  f.lip->targetName = "nada";
  f.lip->start();
  f.setNodes({1, 1, 1, 1, 1});
  f.w.step();
  EXPECT_FLOAT_EQ(f.face->blendShapeWeight(size_t{6}), 0.0f);

  LipFixture g;
  g.lip->nodeA = qv::ObjectRef();
  g.setNodes({1, 1, 1, 1, 1});
  g.w.step();
  EXPECT_FLOAT_EQ(g.face->blendShapeWeight(size_t{6}), 0.0f) << "no A node: no A";
  EXPECT_FLOAT_EQ(g.face->blendShapeWeight(size_t{7}), 100.0f);
}

// The real heroine in the room: every face the expression button shows keeps the vowels within 100, and the
// eating face's open mouth is all A.
TEST(LipSync, OnTheHeroineEveryFaceKeepsTheVowelsWithinOneHundred) {
  SpineWorld world;
  world.enterRoom();
  qv::GameObject& her = world.obj("nirelle");
  auto& face = *findBelow(her, "Face")->get<qv::SkinnedMeshRenderer>();
  her.send("AbreBocaCome");
  world.step();
  EXPECT_NEAR(face.blendShapeWeight("mouth_a"), 100.0f * world.get<FaceUpdate>("nirelle").current, 1.0f);
  for (int i = 0; i < 12; ++i) {
    her.send("Siguiente");
    world.step();
    float sum = 0.0f;
    for (size_t v = 6; v <= 10; ++v) sum += face.blendShapeWeight(v);
    EXPECT_LE(sum, 100.0f + 1e-3f) << "face " << i;
  }
}

}  // namespace
}  // namespace game::test
