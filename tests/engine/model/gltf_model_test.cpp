// glTF binaries read into the engine's model: a small file written here (one skinned, morphing triangle pair
// on a two-bone rig with a clip) shows the axis mirror and winding, uvs and colours, materials, the node tree,
// skins, morph targets and clips; broken files are refused with a reason.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/model/gltf_model.h"
#include "engine/render/mesh_deformer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/support/test_world.h"

namespace qv {
namespace {

// A glTF binary from its JSON and one buffer.
std::vector<uint8_t> glb(const std::string& json, const std::vector<uint8_t>& bin) {
  std::string j = json;
  while (j.size() % 4) j.push_back(' ');
  std::vector<uint8_t> b = bin;
  while (b.size() % 4) b.push_back(0);
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  u32(0x46546C67);
  u32(2);
  u32(static_cast<uint32_t>(12 + 8 + j.size() + 8 + b.size()));
  u32(static_cast<uint32_t>(j.size()));
  u32(0x4E4F534A);
  out.insert(out.end(), j.begin(), j.end());
  u32(static_cast<uint32_t>(b.size()));
  u32(0x004E4942);
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

struct Bin {
  std::vector<uint8_t> bytes;
  size_t floats(std::initializer_list<float> v) {
    size_t at = bytes.size();
    for (float f : v) {
      uint8_t b[4];
      std::memcpy(b, &f, 4);
      bytes.insert(bytes.end(), b, b + 4);
    }
    return at;
  }
  size_t shorts(std::initializer_list<uint16_t> v) {
    size_t at = bytes.size();
    for (uint16_t s : v) {
      bytes.push_back(static_cast<uint8_t>(s & 0xff));
      bytes.push_back(static_cast<uint8_t>(s >> 8));
    }
    while (bytes.size() % 4) bytes.push_back(0);
    return at;
  }
};

// Two triangles (a quad in the z = 0 plane, facing +z in glTF) skinned to Root and Tip, a morph target "lift"
// and a clip "wave" that turns Tip and keys the morph. Materials: a toon one in two primitives' first, an unlit
// one and a blended, double-sided one.
struct Fixture {
  std::string json;
  Bin bin;
  Fixture(const std::string& nodesOverride = "", const std::string& indices = "") {
    size_t pos = bin.floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0});
    size_t nor = bin.floats({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1});
    size_t uv = bin.floats({0, 0, 1, 0, 1, 0.25f, 0, 0.25f});
    size_t col = bin.floats({0.2140411f, 0.2140411f, 0.2140411f, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.5f});
    size_t joints = bin.shorts({0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    size_t weights = bin.floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    size_t idxA = bin.shorts({0, 1, 2});
    size_t idxB = bin.shorts({0, 2, 3});
    size_t dpos = bin.floats({0, 0, 0, 0, 0, 0, 0, 0.5f, 0, 0, 0.5f, 0});
    // Inverse binds: Root at the origin, Tip at y = 1 (so its inverse moves down by 1).
    size_t ibm = bin.floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1});
    size_t times = bin.floats({0, 1});
    float s = std::sqrt(0.5f);
    size_t rot = bin.floats({0, 0, 0, 1, 0, s, 0, s});  // none, then 90 degrees about +y (glTF)
    size_t wts = bin.floats({0, 0.25f});
    size_t moves = bin.floats({0, 1, 0, 2, 1, 0});
    auto view = [&](size_t at, size_t len) {
      return "{\"buffer\":0,\"byteOffset\":" + std::to_string(at) + ",\"byteLength\":" + std::to_string(len) + "}";
    };
    std::string views = "[" + view(pos, 48) + "," + view(nor, 48) + "," + view(uv, 32) + "," + view(col, 64) + "," +
                        view(joints, 32) + "," + view(weights, 64) + "," + view(idxA, 6) + "," + view(idxB, 6) + "," +
                        view(dpos, 48) + "," + view(ibm, 128) + "," + view(times, 8) + "," + view(rot, 32) + "," +
                        view(wts, 8) + "," + view(moves, 24) + "]";
    auto acc = [](int v, int type, int count, const char* kind) {
      return "{\"bufferView\":" + std::to_string(v) + ",\"componentType\":" + std::to_string(type) +
             ",\"count\":" + std::to_string(count) + ",\"type\":\"" + kind + "\"}";
    };
    std::string accessors = "[" + acc(0, 5126, 4, "VEC3") + "," + acc(1, 5126, 4, "VEC3") + "," + acc(2, 5126, 4, "VEC2") +
                            "," + acc(3, 5126, 4, "VEC4") + "," + acc(4, 5123, 4, "VEC4") + "," + acc(5, 5126, 4, "VEC4") +
                            "," + (indices.empty() ? acc(6, 5123, 3, "SCALAR") : indices) + "," + acc(7, 5123, 3, "SCALAR") +
                            "," + acc(8, 5126, 4, "VEC3") + "," + acc(9, 5126, 2, "MAT4") + "," + acc(10, 5126, 2, "SCALAR") +
                            "," + acc(11, 5126, 2, "VEC4") + "," + acc(12, 5126, 2, "SCALAR") + "," + acc(13, 5126, 2, "VEC3") + "]";
    std::string attrs = "{\"POSITION\":0,\"NORMAL\":1,\"TEXCOORD_0\":2,\"COLOR_0\":3,\"JOINTS_0\":4,\"WEIGHTS_0\":5}";
    std::string nodes = nodesOverride.empty()
                            ? "[{\"name\":\"Figure\",\"children\":[1,3]},{\"name\":\"Root\",\"translation\":[0.5,0,0],"
                              "\"children\":[2]},{\"name\":\"Tip\",\"translation\":[0,1,0]},"
                              "{\"name\":\"Skin\",\"mesh\":0,\"skin\":0}]"
                            : nodesOverride;
    json = "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":" + nodes +
           ",\"meshes\":[{\"name\":\"Sheet\",\"extras\":{\"targetNames\":[\"lift\"]},\"primitives\":["
           "{\"attributes\":" + attrs + ",\"indices\":6,\"material\":0,\"targets\":[{\"POSITION\":8}]},"
           "{\"attributes\":" + attrs + ",\"indices\":7,\"material\":1,\"targets\":[{\"POSITION\":8}]}]}],"
           "\"materials\":[{\"name\":\"Paint\",\"pbrMetallicRoughness\":{\"baseColorFactor\":[0.2140411,1,1,1]}},"
           "{\"name\":\"Flat\",\"extensions\":{\"KHR_materials_unlit\":{}}},"
           "{\"name\":\"Glass\",\"alphaMode\":\"BLEND\",\"doubleSided\":true}],"
           "\"skins\":[{\"joints\":[1,2],\"inverseBindMatrices\":9}],"
           "\"animations\":[{\"name\":\"wave\",\"samplers\":[{\"input\":10,\"output\":11},{\"input\":10,\"output\":12,"
           "\"interpolation\":\"STEP\"},{\"input\":10,\"output\":13}],\"channels\":[{\"sampler\":0,\"target\":{\"node\":2,"
           "\"path\":\"rotation\"}},{\"sampler\":1,\"target\":{\"node\":3,\"path\":\"weights\"}},{\"sampler\":2,"
           "\"target\":{\"node\":1,\"path\":\"translation\"}}]}],"
           "\"buffers\":[{\"byteLength\":" + std::to_string(bin.bytes.size()) + "}],\"bufferViews\":" + views +
           ",\"accessors\":" + accessors + "}";
  }
  std::shared_ptr<GltfModel> load(std::string* error = nullptr) const {
    std::vector<uint8_t> data = glb(json, bin.bytes);
    return GltfModel::fromMemory(data.data(), data.size(), error);
  }
};

TEST(GltfModel, ReadsGeometryInTheEnginesAxesWithFrontFacesKept) {
  std::string error;
  auto model = Fixture().load(&error);
  ASSERT_TRUE(model) << error;
  ASSERT_EQ(model->meshes().size(), 1u);
  const Mesh& m = *model->meshes()[0].mesh;
  ASSERT_EQ(m.vertexCount(), 8u);  // both primitives' vertices, one sub-mesh each
  ASSERT_EQ(m.subMeshCount(), 2u);
  EXPECT_EQ(model->meshes()[0].materials, (std::vector<int>{0, 1}));
  // x mirrored: glTF (1, 0, 0) is the engine's (-1, 0, 0); the normal still points at the viewer (+z).
  EXPECT_EQ(m.positions()[1], glm::vec3(-1, 0, 0));
  EXPECT_EQ(m.normals()[1], glm::vec3(0, 0, 1));
  // The triangle faces where its normal points: cross(b - a, c - a) along +z, as the engine's meshes have it.
  const auto& i = m.indices();
  glm::vec3 n = glm::cross(m.positions()[i[1]] - m.positions()[i[0]], m.positions()[i[2]] - m.positions()[i[0]]);
  EXPECT_GT(glm::dot(n, m.normals()[i[0]]), 0.0f);
  // uvs from the bottom-left; colours from linear to display values (0.214 linear is 0.5 on screen).
  EXPECT_FLOAT_EQ(m.uvs()[2].y, 0.75f);
  EXPECT_NEAR(m.colors()[0].r, 0.5f, 0.002f);
  EXPECT_FLOAT_EQ(m.colors()[3].a, 0.5f);
  // Materials: kinds and colours.
  ASSERT_EQ(model->materials().size(), 3u);
  EXPECT_EQ(model->material("Paint")->shader(), ShaderKind::Toon);
  EXPECT_NEAR(model->material("Paint")->color().r, 0.5f, 0.002f);
  EXPECT_EQ(model->material("Flat")->shader(), ShaderKind::Unlit);
  EXPECT_EQ(model->material("Glass")->shader(), ShaderKind::Transparent);
  EXPECT_EQ(model->material("Glass")->cull(), CullMode::Off);
  EXPECT_EQ(model->material("Nothing"), nullptr);
  // The morph target, named, moves the top edge up in both primitives.
  ASSERT_EQ(m.blendShapeCount(), 1u);
  EXPECT_EQ(m.blendShapeName(0), "lift");
  EXPECT_EQ(m.blendShapes()[0].deltaPositions[6], glm::vec3(0, 0.5f, 0));
}

TEST(GltfModel, BuildsObjectsThatSkinToTheirJointsAndPlaysItsClip) {
  auto model = Fixture().load();
  ASSERT_TRUE(model);
  EXPECT_EQ(model->nodePath(model->nodeIndex("Tip")), "Root/Tip");
  EXPECT_EQ(model->nodePath(model->nodeIndex("Figure")), "");
  test::TestWorld w;
  GameObject* figure = nullptr;
  w.load("model", [&](Scene& s) { figure = model->instantiate(s).front(); });
  ASSERT_EQ(figure->name(), "Figure");
  Transform* tip = figure->transform().find("Root/Tip");
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(figure->transform().find("Root")->localPosition(), glm::vec3(-0.5f, 0, 0));
  auto* r = figure->transform().find("Skin")->gameObject().get<SkinnedMeshRenderer>();
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->bones().size(), 2u);
  EXPECT_EQ(r->bones()[1].get(), &tip->gameObject());
  // At rest the skinned vertices sit where the mesh has them, moved with their joints.
  DeformedVertices rest;
  r->bakeMesh(rest);
  EXPECT_NEAR(glm::distance(rest.positions[2], glm::vec3(-1.5f, 1, 0)), 0.0f, 1e-4f);
  // Turning the tip joint swings the top vertices about it.
  tip->setLocalEulerAngles({0, 0, 90});
  DeformedVertices bent;
  r->bakeMesh(bent);
  EXPECT_GT(glm::distance(bent.positions[2], rest.positions[2]), 0.5f);
  EXPECT_NEAR(glm::distance(bent.positions[0], rest.positions[0]), 0.0f, 1e-5f);
  // The clip: the rotation as Euler angles (mirrored: +90 about glTF's y is -90 about the engine's), the
  // morph weight in 0..100 and stepped, the translation mirrored.
  auto clip = model->clip("wave");
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ(clip->length(), 1.0f);
  const Curve* yaw = clip->curve("Root/Tip", "localEulerAngles.y");
  ASSERT_NE(yaw, nullptr);
  EXPECT_NEAR(std::fmod(yaw->evaluate(1.0f) + 360.0f, 360.0f), 270.0f, 0.01f);
  const Curve* lift = clip->curve("Skin", "blendShape.lift");
  ASSERT_NE(lift, nullptr);
  EXPECT_FLOAT_EQ(lift->evaluate(0.5f), 0.0f);
  EXPECT_FLOAT_EQ(lift->evaluate(1.0f), 25.0f);
  EXPECT_FLOAT_EQ(clip->curve("Root", "localPosition.x")->evaluate(1.0f), -2.0f);
}

TEST(GltfModel, RefusesBrokenFilesWithAReason) {
  std::vector<uint8_t> good = glb(Fixture().json, Fixture().bin.bytes);
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
  };
  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<uint8_t> notGlb = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'};
  // An index past the primitive's four vertices, and an accessor reaching past its view.
  Fixture badIndex("", "{\"bufferView\":9,\"componentType\":5123,\"count\":3,\"type\":\"SCALAR\"}");
  Fixture pastView("", "{\"bufferView\":6,\"componentType\":5123,\"count\":30,\"type\":\"SCALAR\"}");
  // A child list that loops.
  Fixture cycle("[{\"name\":\"A\",\"children\":[1]},{\"name\":\"B\",\"children\":[2]},{\"name\":\"C\",\"children\":[1]},"
                "{\"name\":\"Skin\",\"mesh\":0,\"skin\":0}]");
  std::vector<Case> cases = {{"truncated", truncated},
                             {"not a glb", notGlb},
                             {"empty", {}},
                             {"index out of range", glb(badIndex.json, badIndex.bin.bytes)},
                             {"accessor past its view", glb(pastView.json, pastView.bin.bytes)},
                             {"node cycle", glb(cycle.json, cycle.bin.bytes)}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(GltfModel::fromMemory(c.data.data(), c.data.size(), &error), nullptr) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  std::string error;
  EXPECT_EQ(GltfModel::load("/nonexistent/model.glb", &error), nullptr);
  EXPECT_NE(error.find("/nonexistent/model.glb"), std::string::npos);
}

}  // namespace
}  // namespace qv
