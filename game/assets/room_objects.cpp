// The room's five objects, each a few generated shapes in the toon materials of the room's pastel look.
#include "game/assets/room_objects.h"

#include <cmath>
#include <string>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "game/assets/mesh_builder.h"
#include "game/assets/palette.h"
#include "game/assets/shapes.h"

namespace game {

namespace {

std::shared_ptr<qv::Mesh> ball(glm::vec3 radii) { return shapes::ellipsoid(radii, 16, 12); }

qv::GameObject& object(qv::Scene& s, std::string_view name, qv::GameObject* parent, const MeshBuilder& b,
                       std::vector<std::shared_ptr<qv::Material>> materials, glm::vec3 at, float turn) {
  qv::GameObject& o = s.create(std::string(name), parent);
  o.add<qv::MeshRenderer>(b.build(std::string(name))).setSharedMaterials(std::move(materials));
  o.transform().setLocalPosition(at);
  o.transform().setLocalEulerAngles({0.0f, turn, 0.0f});
  return o;
}

// A sitting teddy bear. Sub-meshes: fur, muzzle and paw pads, eyes and nose, the bow.
MeshBuilder teddy() {
  MeshBuilder b(4);
  b.add(*ball({0.11f, 0.12f, 0.095f}), place({0, 0.12f, 0}));
  b.add(*ball({0.1f, 0.092f, 0.09f}), place({0, 0.3f, 0.01f}));
  b.add(*ball({0.045f, 0.034f, 0.03f}), place({0, 0.285f, 0.09f}), 1);
  for (float side : {-1.0f, 1.0f}) {
    b.add(*ball({0.035f, 0.035f, 0.02f}), place({side * 0.075f, 0.38f, 0.0f}));
    b.add(*ball({0.02f, 0.02f, 0.012f}), place({side * 0.075f, 0.38f, 0.012f}), 1);
    b.add(*ball({0.032f, 0.065f, 0.032f}), place({side * 0.11f, 0.15f, 0.035f}, {0, 0, side * 28.0f}));
    b.add(*ball({0.04f, 0.032f, 0.065f}), place({side * 0.065f, 0.03f, 0.07f}));
    b.add(*ball({0.026f, 0.026f, 0.01f}), place({side * 0.065f, 0.03f, 0.133f}), 1);
    b.add(*ball({0.012f, 0.014f, 0.008f}), place({side * 0.037f, 0.325f, 0.086f}), 2);
    b.add(*ball({0.035f, 0.022f, 0.018f}), place({side * 0.032f, 0.205f, 0.08f}, {0, 0, side * -15.0f}), 3);
  }
  b.add(*ball({0.014f, 0.01f, 0.008f}), place({0, 0.3f, 0.118f}), 2);
  b.add(*ball({0.014f, 0.014f, 0.012f}), place({0, 0.205f, 0.09f}), 3);
  return b;
}

// A terracotta pot with a sprig of leaves and one big daisy. Sub-meshes: pot, leaves, petals, the heart.
MeshBuilder flowerPot() {
  MeshBuilder b(4);
  b.add(*qv::primitives::lathe({{0.08f, 0.0f}, {0.11f, 0.16f}, {0.125f, 0.17f}, {0.125f, 0.2f}, {0.11f, 0.2f}}, 20), place({}));
  b.add(*qv::primitives::cylinder(0.105f, 0.01f, 20), place({0, 0.19f, 0}), 1);
  shapes::Strand stem;
  stem.path = {{0, 0.19f, 0}, {0.01f, 0.33f, 0.01f}, {-0.01f, 0.46f, 0.02f}, {0, 0.55f, 0.03f}};
  stem.width = stem.thickness = 0.016f;
  stem.rootScale = 1.0f;
  stem.endScale = 0.8f;
  shapes::strand(b, 1, stem);
  const glm::vec3 leaves[] = {{-0.07f, 0.3f, 0.01f}, {0.07f, 0.36f, 0.0f}, {-0.06f, 0.43f, 0.02f}};
  for (size_t i = 0; i < std::size(leaves); ++i) {
    float side = leaves[i].x < 0 ? -1.0f : 1.0f;
    b.add(*ball({0.065f, 0.022f, 0.035f}), place(leaves[i], {0, 0, side * -25.0f}), 1);
  }
  glm::vec3 flower(0, 0.57f, 0.04f);
  for (int k = 0; k < 10; ++k) {
    float a = 6.2832f * k / 10.0f;
    b.add(*ball({0.045f, 0.018f, 0.01f}), place(flower + glm::vec3(std::cos(a), std::sin(a), 0) * 0.05f, {0, 0, glm::degrees(a)}), 2);
  }
  b.add(*ball({0.032f, 0.032f, 0.02f}), place(flower + glm::vec3(0, 0, 0.01f)), 3);
  return b;
}

// Three toy blocks, two side by side and one on top, each a little turned. One sub-mesh per colour.
MeshBuilder blocks() {
  MeshBuilder b(3);
  const float k = 0.11f;
  b.add(*qv::primitives::box(glm::vec3(k)), place({-0.06f, k * 0.5f, 0}, {0, 12, 0}), 0);
  b.add(*qv::primitives::box(glm::vec3(k)), place({0.065f, k * 0.5f, 0.01f}, {0, -8, 0}), 1);
  b.add(*qv::primitives::box(glm::vec3(k)), place({0.0f, k * 1.5f, 0.005f}, {0, 30, 0}), 2);
  return b;
}

// A beach ball in six coloured segments. Sub-meshes: the two alternating colours and the white caps.
MeshBuilder beachBall(float r) {
  MeshBuilder b(3);
  auto surface = [r](glm::vec3 d) { return glm::vec3(0, r, 0) + d * r; };
  for (int sub = 0; sub < 2; ++sub)
    shapes::sphereGrid(b, sub, surface, 36, 18, [sub](float lon, float lat) {
      if (std::fabs(lat) > 74.0f) return false;
      int wedge = static_cast<int>(std::floor((lon + 360.0f) / 60.0f)) % 6;
      return wedge % 2 == sub;
    });
  shapes::sphereGrid(b, 2, surface, 36, 18, [](float, float lat) { return std::fabs(lat) > 70.0f; });
  return b;
}

// A round floor cushion with a tufted button in the middle. Sub-meshes: cover, button.
MeshBuilder cushion() {
  MeshBuilder b(2);
  b.add(*ball({0.2f, 0.06f, 0.2f}), place({0, 0.055f, 0}));
  b.add(*ball({0.025f, 0.012f, 0.025f}), place({0, 0.113f, 0}), 1);
  return b;
}

}  // namespace

std::array<qv::GameObject*, 5> buildRoomObjects(qv::Scene& s, qv::GameObject* parent) {
  const auto& n = RoomObjectNames::kObjects;
  // Two little wall shelves at the back, one each side of the heroine: what stands on them shows at mid-height,
  // above the buttons along the bottom of the screen and clear of the columns at the sides, at every window
  // shape from 4:3 to 21:9.
  auto shelfWood = toonMaterial("EstanteMadera", rgb(250, 238, 226));
  using R = RoomObjectNames;
  for (const auto& [name, x, y] : {std::tuple{R::kShelves[0], R::kLeftShelfX, R::kLeftShelfTop},
                                   std::tuple{R::kShelves[1], R::kRightShelfX, R::kRightShelfTop}}) {
    qv::GameObject& shelf = s.create(std::string(name), parent);
    shelf.add<qv::MeshRenderer>(qv::primitives::box({0.5f, 0.035f, 0.2f}), shelfWood);
    shelf.transform().setLocalPosition({x, y - 0.0175f, R::kShelfZ});
  }
  const float left = R::kLeftShelfTop, right = R::kRightShelfTop, z = R::kShelfZ;
  auto fur = toonMaterial("OsitoPelo", rgb(222, 170, 120));
  auto pads = toonMaterial("OsitoHocico", rgb(255, 236, 214));
  auto dark = unlitMaterial("OsitoOjos", rgb(60, 36, 40));
  auto bow = toonMaterial("OsitoLazo", rgb(250, 120, 150));
  auto pot = toonMaterial("MacetaBarro", rgb(226, 136, 100));
  auto green = toonMaterial("MacetaHojas", rgb(110, 190, 110));
  auto petals = toonMaterial("MacetaPetalos", rgb(255, 255, 255));
  auto yolk = toonMaterial("MacetaCentro", rgb(255, 208, 80));
  std::array<qv::GameObject*, 5> made = {
      &object(s, n[0], parent, teddy(), {fur, pads, dark, bow}, {R::kLeftShelfX + 0.1f, left, z}, 20.0f),
      &object(s, n[1], parent, flowerPot(), {pot, green, petals, yolk}, {R::kRightShelfX + 0.14f, right, z}, -10.0f),
      &object(s, n[2], parent, blocks(),
              {toonMaterial("CuboMenta", rgb(140, 214, 190)), toonMaterial("CuboLimon", rgb(255, 220, 110)),
               toonMaterial("CuboFresa", rgb(255, 150, 170))},
              {R::kLeftShelfX - 0.12f, left, z + 0.02f}, 15.0f),
      &object(s, n[3], parent, beachBall(RoomObjectNames::kBallRadius),
              {toonMaterial("PelotaRosa", rgb(255, 140, 170)), toonMaterial("PelotaCielo", rgb(120, 190, 250)),
               toonMaterial("PelotaBlanca", rgb(255, 255, 255))},
              R::kBallAt, 30.0f),
      &object(s, n[4], parent, cushion(), {toonMaterial("CojinLila", rgb(196, 170, 240)), toonMaterial("CojinBoton", rgb(255, 240, 250))},
              {0.85f, 0.0f, -1.2f}, 0.0f),
  };
  for (int i : {0, 2}) made[i]->transform().setLocalScale(glm::vec3(R::kShelfToyScale));
  return made;
}

}  // namespace game
