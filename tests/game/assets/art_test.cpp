// The models made by the scripts in art/: each committed .glb is the one its script (and the shared helpers)
// made, as art/manifest.txt records, the game has that same file built in, and the heroine's model carries
// every bone, part, socket, material and shape key the game looks up, with bones at rest in their parents'
// frame (the clips set absolute angles).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/transform.h"
#include "engine/model/gltf_model.h"
#include "game/assets/heroine_model.h"
#include "game/assets/heroine_parts.h"
#include "game/assets/heroine_wear.h"
#include "game/assets/models.h"
#include "game/creature/creature_model.h"

namespace game {
namespace {

namespace fs = std::filesystem;
const fs::path kRoot = QV_SOURCE_DIR;

// SHA-256 (FIPS 180-4), for comparing with the manifest that scripts/art writes with sha256sum.
std::string sha256(const std::string& data) {
  static const uint32_t k[64] = {
      0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5, 0xd807aa98,
      0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786,
      0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8,
      0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13,
      0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819,
      0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a,
      0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
      0xc67178f2};
  uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::string m = data;
  uint64_t bits = static_cast<uint64_t>(data.size()) * 8;
  m.push_back(static_cast<char>(0x80));
  while (m.size() % 64 != 56) m.push_back(0);
  for (int i = 7; i >= 0; --i) m.push_back(static_cast<char>((bits >> (i * 8)) & 0xff));
  auto rotr = [](uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };
  for (size_t off = 0; off < m.size(); off += 64) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i)
      w[i] = (uint32_t(uint8_t(m[off + i * 4])) << 24) | (uint32_t(uint8_t(m[off + i * 4 + 1])) << 16) |
             (uint32_t(uint8_t(m[off + i * 4 + 2])) << 8) | uint32_t(uint8_t(m[off + i * 4 + 3]));
    for (int i = 16; i < 64; ++i) {
      uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
    for (int i = 0; i < 64; ++i) {
      uint32_t t1 = hh + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
      uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      hh = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e, h[5] += f, h[6] += g, h[7] += hh;
  }
  char out[65];
  for (int i = 0; i < 8; ++i) std::snprintf(out + i * 8, 9, "%08x", h[i]);
  return std::string(out, 64);
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// What a model is made from, as scripts/art hashes it: the script, then every .py under art/lib in byte order
// of their paths, each as its path from the repository, a newline and its bytes.
std::string sourceHash(const std::string& script) {
  std::vector<std::string> helpers;
  for (const auto& e : fs::recursive_directory_iterator(kRoot / "art" / "lib"))
    if (e.is_regular_file() && e.path().extension() == ".py" && e.path().string().find("__pycache__") == std::string::npos)
      helpers.push_back(fs::relative(e.path(), kRoot).string());
  std::sort(helpers.begin(), helpers.end());
  std::string all = script + "\n" + readFile(kRoot / script);
  for (const std::string& f : helpers) all += f + "\n" + readFile(kRoot / f);
  return sha256(all);
}

struct Entry {
  std::string source, model;
};

std::map<std::string, Entry> manifest() {
  std::map<std::string, Entry> out;
  std::istringstream in(readFile(kRoot / "art" / "manifest.txt"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream l(line);
    std::string name;
    Entry e;
    l >> name >> e.source >> e.model;
    out[name] = e;
  }
  return out;
}

TEST(ArtHash, MatchesTheKnownDigests) {
  EXPECT_EQ(sha256(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Two blocks once padded.
  EXPECT_EQ(sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(ArtModels, EveryScriptHasAFreshModelAndTheGameBuildsThatFileIn) {
  std::map<std::string, Entry> m = manifest();
  int scripts = 0;
  for (const auto& e : fs::directory_iterator(kRoot / "art")) {
    if (e.path().extension() != ".py") continue;
    ++scripts;
    std::string name = e.path().stem().string();
    ASSERT_TRUE(m.count(name)) << "art/" << name << ".py has no model in art/manifest.txt: run scripts/art " << name;
    EXPECT_EQ(sourceHash("art/" + name + ".py"), m[name].source)
        << "art/" << name << ".py or art/lib changed since art/models/" << name << ".glb was made: run scripts/art " << name;
    EXPECT_EQ(sha256(readFile(kRoot / "art" / "models" / (name + ".glb"))), m[name].model)
        << "art/models/" << name << ".glb is not the file scripts/art made";
  }
  EXPECT_GE(scripts, 1);
  for (const ModelFile& f : builtInModels()) {
    ASSERT_TRUE(m.count(std::string(f.name))) << f.name;
    EXPECT_EQ(sha256(std::string(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size())), m[std::string(f.name)].model)
        << "the game has an old copy of " << f.name << ".glb built in: build again";
  }
}

// The heroine's model as the game needs it.
class HeroineModel : public ::testing::Test {
 protected:
  std::shared_ptr<const qv::GltfModel> model = heroineModel();
  const qv::GltfModel::Node* node(std::string_view path) const {
    for (size_t i = 0; i < model->nodes().size(); ++i)
      if (model->nodePath(static_cast<int>(i)) == path) return &model->nodes()[i];
    return nullptr;
  }
  const qv::Mesh* meshAt(std::string_view path) const {
    const qv::GltfModel::Node* n = node(path);
    return n && n->mesh >= 0 ? model->meshes()[static_cast<size_t>(n->mesh)].mesh.get() : nullptr;
  }
};

TEST_F(HeroineModel, HasTheRigWithEveryBoneAtRestInItsParentsFrame) {
  ASSERT_EQ(model->roots().size(), 1u);
  EXPECT_EQ(model->nodes()[static_cast<size_t>(model->roots()[0])].name, HeroineNames::kRoot);
  const char* bones[] = {"Hips", "Hips/Spine", "Hips/Spine/Head", "Hips/Spine/ArmL", "Hips/Spine/ArmL/ForearmL",
                         "Hips/Spine/ArmL/ForearmL/HandL", "Hips/Spine/ArmR", "Hips/Spine/ArmR/ForearmR",
                         "Hips/Spine/ArmR/ForearmR/HandR", "Hips/LegL", "Hips/LegL/KneeL", "Hips/LegR", "Hips/LegR/KneeR"};
  for (const char* b : bones) {
    const qv::GltfModel::Node* n = node(b);
    ASSERT_NE(n, nullptr) << b;
    EXPECT_NEAR(std::abs(n->rotation.w), 1.0f, 1e-4f) << b << " is turned at rest: the clips' angles would be off";
  }
  // Her left is at -x and she stands with her hips at the height the clips bounce them from.
  EXPECT_LT(node("Hips/Spine/ArmL")->position.x, 0.0f);
  EXPECT_GT(node("Hips/Spine/ArmR")->position.x, 0.0f);
  EXPECT_NEAR(node("Hips")->position.y, 0.5f, 1e-4f);
  // One body skinned to the bones.
  const qv::GltfModel::Node* body = node("Cuerpo");
  ASSERT_NE(body, nullptr);
  ASSERT_GE(body->skin, 0);
  std::vector<std::string> joints;
  for (int j : model->skins()[static_cast<size_t>(body->skin)].joints) joints.push_back(model->nodes()[static_cast<size_t>(j)].name);
  for (const char* b : {"Hips", "Spine", "Head", "HandL", "HandR", "KneeL", "KneeR"})
    EXPECT_NE(std::find(joints.begin(), joints.end(), b), joints.end()) << b;
}

TEST_F(HeroineModel, HasEveryPartSocketAndLipNodeWhereTheGameLooksForIt) {
  std::vector<std::string> paths = {"Hips/Falda", "Hips/Enagua", "Hips/Bombachos", "Hips/SocketCadera",
                                    "Hips/Spine/Vestido", "Hips/Spine/Cinta", "Hips/Spine/SocketEspalda",
                                    "Hips/Spine/SocketChaqueta", "Hips/Spine/ArmL/ForearmL/HandL/SocketManoL",
                                    "Hips/Spine/ArmR/ForearmR/HandR/SocketManoR", "Hips/LegL/KneeL/ShoeL",
                                    "Hips/LegR/KneeR/ShoeR", "Hips/Spine/Head/Craneo", "Hips/Spine/Head/OrejaL",
                                    "Hips/Spine/Head/OrejaR", "Hips/Spine/Head/PeloBase", "Hips/Spine/Head/Peluca5_Lazos"};
  const std::string head = "Hips/Spine/Head/";
  for (auto n : HeroineNames::kHairPieces) paths.push_back(head + std::string(n));
  for (auto n : HeroineNames::kFringes) paths.push_back(head + std::string(n));
  for (auto n : HeroineNames::kVowelNodes) paths.push_back(head + std::string(n));
  for (const char* s : {"SocketSombrero", "SocketGafas", "SocketLazo", "SocketOrejas", "SocketMascara"}) paths.push_back(head + s);
  for (const char* s : {"Face", "Cejas", "Sonrojo"}) paths.push_back(head + s);
  for (const std::string& p : paths) EXPECT_NE(node(p), nullptr) << p;
  // Every worn item, with something to show, beside its socket on the same bone.
  for (const auto& [item, socket] : wornItemSockets()) {
    int i = model->nodeIndex(item), s = model->nodeIndex(socket);
    ASSERT_GE(i, 0) << item;
    ASSERT_GE(s, 0) << socket;
    EXPECT_EQ(model->nodes()[static_cast<size_t>(i)].parent, model->nodes()[static_cast<size_t>(s)].parent) << item;
    ASSERT_GE(model->nodes()[static_cast<size_t>(i)].mesh, 0) << item;
  }
  // Hair pieces have something to show.
  for (auto n : HeroineNames::kHairPieces) {
    const qv::Mesh* m = meshAt(head + std::string(n));
    ASSERT_NE(m, nullptr) << n;
    EXPECT_GT(m->triangleCount(), 100u) << n;
  }
}

TEST_F(HeroineModel, HasTheMaterialsAndTheFaceShapesInTheGamesOrder) {
  for (std::string_view name : {HeroineNames::kHairMaterial, HeroineNames::kLeftEyeMaterial, HeroineNames::kRightEyeMaterial,
                                HeroineNames::kSkinMaterial, HeroineNames::kFaceMaterial, HeroineNames::kBrowMaterial,
                                HeroineNames::kDressMaterial})
    EXPECT_NE(model->material(name), nullptr) << name;
  const qv::Mesh* face = meshAt("Hips/Spine/Head/Face");
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(face->blendShapeCount(), FaceShapes::kNames.size());
  for (size_t i = 0; i < FaceShapes::kNames.size(); ++i) EXPECT_EQ(face->blendShapeName(i), FaceShapes::kNames[i]) << i;
  EXPECT_EQ(face->blendShapeName(FaceShapes::kFirstVowel), "mouth_a");
  // The eyes' sub-meshes come first, left then right, as the styling sets their textures.
  const auto& slots = model->meshes()[static_cast<size_t>(node("Hips/Spine/Head/Face")->mesh)].materials;
  ASSERT_GE(slots.size(), 4u);
  EXPECT_EQ(model->materials()[static_cast<size_t>(slots[0])]->name(), HeroineNames::kLeftEyeMaterial);
  EXPECT_EQ(model->materials()[static_cast<size_t>(slots[1])]->name(), HeroineNames::kRightEyeMaterial);
  const qv::Mesh* brows = meshAt("Hips/Spine/Head/Cejas");
  ASSERT_NE(brows, nullptr);
  for (auto n : BrowShapes::kNames) EXPECT_GE(brows->blendShapeIndex(n), 0) << n;
}

TEST_F(HeroineModel, EveryPartAndShapeTheGamesClipsMoveIsInTheModel) {
  // The clips live in the game's code and bind by path: a node or shape key renamed or dropped in the script
  // would leave a clip moving nothing.
  std::shared_ptr<qv::AnimatorController> c = buildHeroineController();
  for (int l = 0; l < c->layerCount(); ++l)
    for (const qv::AnimatorState& s : c->layer(l).states())
      for (const qv::CurveBinding& b : s.clip->curves()) {
        const qv::GltfModel::Node* n = node(b.path);
        ASSERT_NE(n, nullptr) << s.name << " moves " << b.path;
        if (b.property.rfind("blendShape.", 0) == 0) {
          const qv::Mesh* m = meshAt(b.path);
          ASSERT_NE(m, nullptr) << b.path;
          EXPECT_GE(m->blendShapeIndex(b.property.substr(11)), 0) << s.name << ": " << b.property;
        }
      }
}

// The creature's model as the game needs it: the parts the controllers and clips reach by path, the three body
// shapes with their materials in the order the controllers index them, and the fins' resting turn.
class CreatureModel : public ::testing::Test {
 protected:
  std::shared_ptr<const qv::GltfModel> model = creatureModel();
  // A path from the creature's own object: "Cuerpo/..." (the model's top node is Cuerpo).
  const qv::GltfModel::Node* node(std::string_view path) const {
    const std::string top = std::string(CreatureNames::kBody);
    for (size_t i = 0; i < model->nodes().size(); ++i) {
      const qv::GltfModel::Node& n = model->nodes()[i];
      std::string below = model->nodePath(static_cast<int>(i));
      std::string full = below.empty() ? n.name : top + "/" + below;
      if (full == path) return &n;
    }
    return nullptr;
  }
  std::vector<std::string> materialsOf(const qv::GltfModel::Node& n) const {
    std::vector<std::string> out;
    for (int m : model->meshes()[static_cast<size_t>(n.mesh)].materials)
      out.push_back(m >= 0 ? model->materials()[static_cast<size_t>(m)]->name() : "");
    return out;
  }
};

TEST_F(CreatureModel, HasEveryPartTheControllersReachAndTheFinsRestTurnedBack) {
  for (std::string_view p : CreatureNames::kParts) EXPECT_NE(node(p), nullptr) << p;
  for (std::string_view m : CreatureNames::kMaterials) EXPECT_NE(model->material(m), nullptr) << m;
  // The eyes rest at scale 1 (the genome scales them from there), the right one on the creature's right (+x).
  const qv::GltfModel::Node* right = node("Cuerpo/Modelo/OjoDer");
  const qv::GltfModel::Node* left = node("Cuerpo/Modelo/OjoIzq");
  ASSERT_TRUE(right && left);
  EXPECT_GT(right->position.x, 0.0f);
  EXPECT_NEAR(right->position.x, -left->position.x, 1e-4f);
  EXPECT_NEAR(right->scale.x, 1.0f, 1e-5f);
  // The display creature's flap swings each fin forward from its rest, so the rest must be the turn back.
  for (const char* fin : {"Cuerpo/Modelo/AletaDer", "Cuerpo/Modelo/AletaIzq"}) {
    const qv::GltfModel::Node* f = node(fin);
    ASSERT_NE(f, nullptr) << fin;
    glm::vec3 e = qv::eulerDegreesFromQuat(f->rotation);
    EXPECT_NEAR(e.x, 360.0f + CreatureNames::kFinRestX, 0.05f) << fin;
    EXPECT_NEAR(std::fmod(e.y + 180.0f, 360.0f) - 180.0f, 0.0f, 0.05f) << fin;
    EXPECT_GE(f->mesh, 0) << fin << " must carry its own mesh: the genome colours the fin's renderer";
  }
  for (const char* part : {"Cuerpo/Modelo/PieDer", "Cuerpo/Modelo/ParpadoDer", "Cuerpo/Modelo/Boca"})
    EXPECT_EQ(materialsOf(*node(part)).front(), part == std::string("Cuerpo/Modelo/Boca") ? "BocaBixo" : "PielBixo") << part;
}

TEST_F(CreatureModel, HasThreeDistinctBodyShapesWithTheSkinThenTheStateOverlay) {
  std::vector<const qv::Mesh*> seen;
  for (std::string_view name : CreatureNames::kShapes) {
    int i = model->nodeIndex(name);
    ASSERT_GE(i, 0) << name;
    const qv::GltfModel::Node& n = model->nodes()[static_cast<size_t>(i)];
    ASSERT_GE(n.mesh, 0) << name;
    EXPECT_LT(n.skin, 0) << name << ": the body is swapped on a plain renderer";
    std::vector<std::string> mats = materialsOf(n);
    ASSERT_GE(mats.size(), 2u) << name;
    EXPECT_EQ(mats[0], "PielBixo") << name;
    EXPECT_EQ(mats[1], "EstadoBixo") << name;
    const qv::Mesh* m = model->meshes()[static_cast<size_t>(n.mesh)].mesh.get();
    EXPECT_EQ(std::find(seen.begin(), seen.end(), m), seen.end()) << name;
    seen.push_back(m);
  }
  // Shapes differ in width: the wide one is wider than the round one, the bean narrower.
  auto width = [&](std::string_view name) {
    const qv::GltfModel::Node& n = model->nodes()[static_cast<size_t>(model->nodeIndex(name))];
    return model->meshes()[static_cast<size_t>(n.mesh)].mesh->bounds().extents.x;
  };
  EXPECT_LT(width(CreatureNames::kShapes[1]), width(CreatureNames::kShapes[0]));
  EXPECT_GT(width(CreatureNames::kShapes[2]), width(CreatureNames::kShapes[0]));
}

TEST_F(CreatureModel, EveryPartTheCreaturesClipsMoveIsInTheModel) {
  std::shared_ptr<const qv::AnimatorController> c = creatureAnimator();
  for (int l = 0; l < c->layerCount(); ++l)
    for (const qv::AnimatorState& s : c->layer(l).states())
      for (const qv::CurveBinding& b : s.clip->curves()) EXPECT_NE(node(b.path), nullptr) << s.name << " moves " << b.path;
}

}  // namespace
}  // namespace game
