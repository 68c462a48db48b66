// The heroine's head and face: the skull with its face texture, ears, and the face features laid on the skin:
// big eyes with lashes and a small mouth in one mesh whose blend shapes close, smile, glare, droop and widen
// the eyes and shape the mouth's vowels; brows with their own shapes; a blush that expressions fade in.
//
// Features are described in the face's plane and projected onto the skin, so every shape stays on the face.
// Eye space: x from the inner corner (-1) to the outer one (+1), y from the bottom (-1) to the top (+1).
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/assets/heroine_parts.h"
#include "game/assets/mesh_builder.h"
#include "game/assets/palette.h"
#include "game/assets/shapes.h"

namespace game {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr glm::vec2 kEyeCentre{0.105f, -0.035f};
constexpr glm::vec2 kEyeHalf{0.058f, 0.068f};
constexpr glm::vec2 kMouthCentre{0.0f, -0.168f};
constexpr glm::vec2 kBrowCentre{0.103f, 0.074f};
constexpr int kEyeGrid = 10;
constexpr int kLashSteps = 18;
constexpr int kMouthRing = 24;

using EyeMap = std::function<glm::vec2(glm::vec2)>;

struct MouthShape {
  float halfWidth = 0.026f, top = 0.0015f, bottom = 0.0035f, smile = 0.008f;
};

struct FacePose {
  EyeMap left = [](glm::vec2 e) { return e; };
  EyeMap right = [](glm::vec2 e) { return e; };
  MouthShape mouth;
};

float eyeTop(float x) { return std::sqrt(std::max(1.0f - x * x, 0.0f)); }

// Folds the eye onto a curve: the white and iris vanish into it, the lash keeps its thickness above it.
EyeMap foldOnto(std::function<float(float)> curve) {
  return [curve](glm::vec2 e) {
    float top = eyeTop(std::clamp(e.x, -1.0f, 1.0f));
    float above = e.y - top;
    // The folded white sits a little inside the lash band, hidden behind it.
    return glm::vec2(e.x, curve(e.x) + (above > 0.0f ? above : 0.05f));
  };
}

EyeMap closed() { return foldOnto([](float x) { return -0.42f - 0.14f * (1.0f - x * x); }); }
EyeMap smiling() { return foldOnto([](float x) { return -0.1f + 0.36f * (1.0f - x * x); }); }
EyeMap glaring() {
  return [](glm::vec2 e) { return glm::vec2(e.x, e.y - 0.55f * std::max(0.0f, e.y + 0.3f) * (1.0f - e.x) * 0.5f); };
}
EyeMap drooping() {
  return [](glm::vec2 e) {
    float outer = (1.0f + e.x) * 0.5f;
    return glm::vec2(e.x, e.y - 0.4f * std::max(0.0f, e.y + 0.3f) * outer + 0.06f * (1.0f - outer));
  };
}
EyeMap widened() { return [](glm::vec2 e) { return e * 1.12f; }; }

glm::vec3 eyePoint(float side, glm::vec2 e, float lift) {
  glm::vec2 q(kEyeCentre.x * side + side * e.x * kEyeHalf.x, kEyeCentre.y + e.y * kEyeHalf.y);
  return HeadShape::onFace(q, lift);
}

// A triangle facing out of the face (+z), whatever order the points came in.
void faceTri(MeshBuilder& b, int sub, uint32_t i, uint32_t j, uint32_t k) {
  const auto& p = b.positions();
  glm::vec3 n = glm::cross(p[j] - p[i], p[k] - p[i]);
  if (n.z < 0.0f) std::swap(j, k);
  b.triangle(sub, i, j, k);
}

void eyeGrid(MeshBuilder& b, int sub, float side, const EyeMap& map) {
  uint32_t first = static_cast<uint32_t>(b.vertexCount());
  for (int j = 0; j <= kEyeGrid; ++j)
    for (int i = 0; i <= kEyeGrid; ++i) {
      float a = -1.0f + 2.0f * i / kEyeGrid, c = -1.0f + 2.0f * j / kEyeGrid;
      // Square grid to disc, so the outline is an ellipse and the picture is not pinched.
      glm::vec2 disc(a * std::sqrt(1.0f - c * c * 0.5f), c * std::sqrt(1.0f - a * a * 0.5f));
      glm::vec2 e(side * disc.x, disc.y);  // eye space: +x outward
      glm::vec2 uv(0.5f + 0.5f * (side < 0 ? e.x : -e.x), 0.5f + 0.5f * disc.y);
      b.vertex(eyePoint(side, map(e), 0.004f), {0, 0, 1}, uv);
    }
  auto at = [&](int i, int j) { return first + static_cast<uint32_t>(j * (kEyeGrid + 1) + i); };
  for (int j = 0; j < kEyeGrid; ++j)
    for (int i = 0; i < kEyeGrid; ++i) {
      faceTri(b, sub, at(i, j), at(i + 1, j), at(i + 1, j + 1));
      faceTri(b, sub, at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
}

// The upper lash: a band over the top of the eye, heavier towards the outer corner, ending in a flick.
void lash(MeshBuilder& b, int sub, float side, const EyeMap& map) {
  uint32_t first = static_cast<uint32_t>(b.vertexCount());
  for (int k = 0; k <= kLashSteps; ++k) {
    float t = static_cast<float>(k) / kLashSteps;
    float theta = (-6.0f + 186.0f * t) * kPi / 180.0f;  // from just below the outer corner over to the inner one
    float thick = 0.1f + 0.16f * (1.0f - t) * (1.0f - t);
    glm::vec2 dir(std::cos(theta), std::sin(theta));
    b.vertex(eyePoint(side, map(dir * 0.96f), 0.0075f), {0, 0, 1}, {t, 0});
    b.vertex(eyePoint(side, map(dir * (1.0f + thick)), 0.0075f), {0, 0, 1}, {t, 1});
  }
  for (int k = 0; k < kLashSteps; ++k) {
    uint32_t a = first + 2 * k;
    faceTri(b, sub, a, a + 2, a + 3);
    faceTri(b, sub, a, a + 3, a + 1);
  }
  // The flick past the outer corner, and a short lower lash.
  uint32_t f0 = b.vertex(eyePoint(side, map({0.98f, 0.05f}), 0.0075f), {0, 0, 1}, {0, 0});
  uint32_t f1 = b.vertex(eyePoint(side, map({1.38f, 0.32f}), 0.0075f), {0, 0, 1}, {0, 1});
  uint32_t f2 = b.vertex(eyePoint(side, map({1.02f, 0.42f}), 0.0075f), {0, 0, 1}, {0, 1});
  faceTri(b, sub, f0, f1, f2);
  uint32_t l0 = b.vertex(eyePoint(side, map({0.55f, -0.86f}), 0.0075f), {0, 0, 1}, {0, 0});
  uint32_t l1 = b.vertex(eyePoint(side, map({0.92f, -0.42f}), 0.0075f), {0, 0, 1}, {0, 0});
  uint32_t l2 = b.vertex(eyePoint(side, map({0.8f, -0.62f}), 0.0075f), {0, 0, 1}, {0, 0});
  faceTri(b, sub, l0, l1, l2);
}

glm::vec2 mouthPoint(const MouthShape& m, float theta, float scale) {
  float c = std::cos(theta), s = std::sin(theta);
  float base = m.smile * c * c;
  float open = (s >= 0.0f ? m.top : m.bottom) * s;
  return kMouthCentre + glm::vec2(m.halfWidth * c * scale, base + open * scale + (1.0f - scale) * (m.top - m.bottom) * 0.3f);
}

void mouth(MeshBuilder& b, int sub, const MouthShape& m) {
  qv::Color dark = Palette::colour("mouth"), tongue = Palette::colour("tongue");
  uint32_t centre = b.vertex(HeadShape::onFace(mouthPoint(m, 0, 0.0f), 0.0035f), {0, 0, 1}, {0.5f, 0.5f}, dark);
  uint32_t first = static_cast<uint32_t>(b.vertexCount());
  for (int k = 0; k < kMouthRing; ++k) {
    float theta = 2.0f * kPi * k / kMouthRing;
    bool lower = std::sin(theta) < -0.3f;
    b.vertex(HeadShape::onFace(mouthPoint(m, theta, 0.55f), 0.0035f), {0, 0, 1}, {0.5f, 0.5f}, lower ? tongue : dark);
    b.vertex(HeadShape::onFace(mouthPoint(m, theta, 1.0f), 0.0035f), {0, 0, 1}, {0.5f, 0.5f}, dark);
  }
  for (int k = 0; k < kMouthRing; ++k) {
    uint32_t a = first + 2 * k, n = first + 2 * ((k + 1) % kMouthRing);
    faceTri(b, sub, centre, a, n);
    faceTri(b, sub, a, n, n + 1);
    faceTri(b, sub, a, n + 1, a + 1);
  }
}

void faceGeometry(MeshBuilder& b, const FacePose& pose) {
  eyeGrid(b, 0, -1.0f, pose.left);
  eyeGrid(b, 1, 1.0f, pose.right);
  lash(b, 2, -1.0f, pose.left);
  lash(b, 2, 1.0f, pose.right);
  mouth(b, 3, pose.mouth);
}

FacePose facePose(std::string_view shape) {
  FacePose p;
  auto both = [&](EyeMap m) { p.left = p.right = std::move(m); };
  if (shape == "eye_close") both(closed());
  else if (shape == "eye_smile") both(smiling());
  else if (shape == "eye_angry") both(glaring());
  else if (shape == "eye_sad") both(drooping());
  else if (shape == "eye_wide") both(widened());
  else if (shape == "eye_wink_r") p.right = smiling();
  else if (shape == "mouth_smile") p.mouth = {0.04f, 0.004f, 0.02f, 0.016f};
  else if (shape == "mouth_a") p.mouth = {0.03f, 0.01f, 0.036f, 0.004f};
  else if (shape == "mouth_i") p.mouth = {0.042f, 0.005f, 0.012f, 0.007f};
  else if (shape == "mouth_u") p.mouth = {0.014f, 0.009f, 0.013f, 0.0f};
  else if (shape == "mouth_e") p.mouth = {0.036f, 0.008f, 0.022f, 0.003f};
  else if (shape == "mouth_o") p.mouth = {0.022f, 0.016f, 0.026f, 0.0f};
  else if (shape == "mouth_frown") p.mouth = {0.028f, 0.002f, 0.003f, -0.012f};
  return p;
}

std::shared_ptr<qv::Mesh> faceMesh() {
  MeshBuilder rest(4);
  faceGeometry(rest, FacePose{});
  auto mesh = rest.build("face features", false);
  for (std::string_view name : FaceShapes::kNames) {
    MeshBuilder shaped(4);
    faceGeometry(shaped, facePose(name));
    std::vector<glm::vec3> delta(rest.vertexCount());
    for (size_t i = 0; i < delta.size(); ++i) delta[i] = shaped.positions()[i] - rest.positions()[i];
    mesh->addBlendShape(std::string(name), std::move(delta));
  }
  return mesh;
}

// Brows: a thin arc above each eye, thicker at the inner end. Brow space x from inner (-1) to outer (+1).
void brows(MeshBuilder& b, std::function<float(float)> lift) {
  for (float side : {-1.0f, 1.0f}) {
    uint32_t first = static_cast<uint32_t>(b.vertexCount());
    for (int k = 0; k <= 10; ++k) {
      float x = -1.0f + 0.2f * k;
      float arch = 0.012f * (1.0f - x * x) - 0.006f * x;
      float half = 0.0062f * (1.1f - 0.55f * (x + 1.0f) * 0.5f);
      for (float edge : {-1.0f, 1.0f}) {
        glm::vec2 q(side * (kBrowCentre.x + x * 0.042f), kBrowCentre.y + arch + lift(x) + edge * half);
        b.vertex(HeadShape::onFace(q, 0.006f), {0, 0, 1}, {0.5f + 0.5f * x, edge > 0 ? 1.0f : 0.0f});
      }
    }
    for (int k = 0; k < 10; ++k) {
      uint32_t a = first + 2 * k;
      faceTri(b, 0, a, a + 2, a + 3);
      faceTri(b, 0, a, a + 3, a + 1);
    }
  }
}

std::shared_ptr<qv::Mesh> browMesh() {
  auto liftFor = [](std::string_view name) -> std::function<float(float)> {
    if (name == "brow_angry") return [](float x) { return 0.012f * x - 0.006f; };
    if (name == "brow_sad") return [](float x) { return -0.011f * x + 0.004f; };
    if (name == "brow_up") return [](float) { return 0.016f; };
    return [](float) { return 0.0f; };
  };
  MeshBuilder rest;
  brows(rest, liftFor(""));
  auto mesh = rest.build("brows", false);
  for (std::string_view name : BrowShapes::kNames) {
    MeshBuilder shaped;
    brows(shaped, liftFor(name));
    std::vector<glm::vec3> delta(rest.vertexCount());
    for (size_t i = 0; i < delta.size(); ++i) delta[i] = shaped.positions()[i] - rest.positions()[i];
    mesh->addBlendShape(std::string(name), std::move(delta));
  }
  return mesh;
}

std::shared_ptr<qv::Mesh> blushMesh() {
  MeshBuilder b;
  for (float side : {-1.0f, 1.0f}) {
    glm::vec2 c(side * 0.148f, -0.105f);
    uint32_t centre = b.vertex(HeadShape::onFace(c, 0.0025f), {0, 0, 1}, {0.5f, 0.5f});
    for (int k = 0; k < 16; ++k) {
      float a = 2.0f * kPi * k / 16;
      b.vertex(HeadShape::onFace(c + glm::vec2(std::cos(a) * 0.04f, std::sin(a) * 0.021f), 0.0025f), {0, 0, 1},
               {0.5f, 0.5f}, qv::Color(1, 1, 1, 0.0f));
    }
    for (int k = 0; k < 16; ++k) faceTri(b, 0, centre, centre + 1 + k, centre + 1 + (k + 1) % 16);
  }
  return b.build("blush", false);
}

// Bends the face's normals towards the front, the way cel-shaded faces are set up: the light then falls on the
// whole face in one band instead of splitting it at the cheeks.
void flattenFaceNormals(qv::Mesh& mesh) {
  std::vector<glm::vec3> normals = mesh.normals();
  const auto& p = mesh.positions();
  for (size_t i = 0; i < p.size() && i < normals.size(); ++i) {
    glm::vec3 d = glm::normalize((p[i] - HeadShape::kCentre) / HeadShape::kRadii);
    float front = glm::smoothstep(0.0f, 0.6f, d.z) * (1.0f - glm::smoothstep(0.45f, 0.8f, d.y));
    glm::vec3 target = glm::normalize(glm::vec3(d.x * 0.3f, 0.2f, 1.0f));
    normals[i] = glm::normalize(glm::mix(normals[i], target, front * 0.9f));
  }
  mesh.setNormals(std::move(normals));
}

void buildSkull(qv::Scene& s, qv::GameObject& head, const HeroineMaterials& m) {
  MeshBuilder b;
  shapes::sphereGrid(b, 0, HeadShape::surface, 40, 28);
  auto skull = b.build("head");
  flattenFaceNormals(*skull);
  head.add<qv::MeshRenderer>(skull, m.face);
  if (m.outline) s.create("Head_outline", &head).add<qv::MeshRenderer>(shapes::outlineShell(*skull, 0.006f), m.outline);
  for (float side : {-1.0f, 1.0f}) {
    glm::vec3 p = HeadShape::surface(shapes::direction(side * 97.0f, -10.0f)) - glm::vec3(side * 0.012f, 0, 0);
    addPart(s, side < 0 ? "OrejaL" : "OrejaR", head, p, shapes::ellipsoid({0.018f, 0.04f, 0.028f}, 12, 8), {m.face},
            m.outline, 0.003f);
  }
}

void addFaceRenderer(qv::Scene& s, qv::GameObject& head, const char* name, std::shared_ptr<qv::Mesh> mesh,
                     std::vector<std::shared_ptr<qv::Material>> materials) {
  qv::GameObject& o = s.create(name, &head);
  auto& r = o.add<qv::SkinnedMeshRenderer>(std::move(mesh));
  r.setSharedMaterials(std::move(materials));
}

void addHeadNodes(qv::Scene& s, qv::GameObject& head) {
  for (std::string_view n : HeroineNames::kVowelNodes) addNode(s, std::string(n), head, HeadShape::kCentre);
  const glm::vec3 c = HeadShape::kCentre;
  addNode(s, "SocketSombrero", head, c + glm::vec3(0.0f, 0.3f, -0.01f));
  addNode(s, "SocketGafas", head, c + glm::vec3(0.0f, kEyeCentre.y, 0.3f));
  addNode(s, "SocketLazo", head, c + glm::vec3(0.19f, 0.22f, -0.06f));
  addNode(s, "SocketOrejas", head, c + glm::vec3(0.0f, 0.28f, -0.02f));
  addNode(s, "SocketMascara", head, c + glm::vec3(0.0f, -0.12f, 0.28f));
}

}  // namespace

void buildHeroineFace(qv::Scene& s, qv::GameObject& head, const HeroineMaterials& m) {
  buildSkull(s, head, m);
  addFaceRenderer(s, head, "Face", faceMesh(), {m.leftEye, m.rightEye, m.lash, m.mouth});
  addFaceRenderer(s, head, "Cejas", browMesh(), {m.brows});
  qv::GameObject& blush = s.create("Sonrojo", &head);
  blush.add<qv::MeshRenderer>(blushMesh(), m.blush);
  addHeadNodes(s, head);
}

}  // namespace game
