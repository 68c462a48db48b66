// The worn items, modelled around the sockets of the head, the back and the right hand. Sizes follow the head
// (radius about 0.3) so that hats sit on the hair and glasses in front of the eyes.
#include "game/assets/heroine_wear.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/primitives.h"
#include "game/assets/heroine_parts.h"
#include "game/assets/mesh_builder.h"
#include "game/assets/palette.h"
#include "game/assets/shapes.h"

namespace game {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Wear {
  qv::Scene& scene;
  qv::GameObject& heroine;
  std::shared_ptr<qv::Material> outline;

  qv::GameObject& socket(std::string_view name) {
    std::function<qv::GameObject*(qv::GameObject&)> find = [&](qv::GameObject& o) -> qv::GameObject* {
      if (o.name() == name) return &o;
      for (qv::Transform* c : o.transform().children())
        if (qv::GameObject* g = find(c->gameObject())) return g;
      return nullptr;
    };
    qv::GameObject* s = find(heroine);
    return s ? *s : heroine;
  }
  void item(std::string_view name, std::string_view socketName, MeshBuilder& b,
            std::vector<std::shared_ptr<qv::Material>> mats, glm::vec3 offset = glm::vec3(0.0f)) {
    qv::GameObject& o = addPart(scene, std::string(name), socket(socketName), offset, b.build(std::string(name)),
                                std::move(mats), outline, 0.003f);
    o.setActive(false);
  }
};

// A ring outline (round, or a rounded square when `square`) around each eye, joined by a bridge, with arms.
void frames(MeshBuilder& b, float radius, float tube, bool square) {
  for (float side : {-1.0f, 1.0f}) {
    glm::vec3 c(side * 0.105f, 0.0f, side * 0.0f);
    glm::vec3 scale = square ? glm::vec3(1.15f, 0.85f, 1.0f) : glm::vec3(1.0f);
    b.add(*qv::primitives::torus(radius, tube, 28, 8), place(c, {90, side * 12.0f, 0}, scale));
    b.add(*qv::primitives::cylinder(tube * 0.8f, 0.26f, 8), place({side * 0.19f, 0.01f, -0.12f}, {90, side * 8.0f, 0}));
  }
  b.add(*qv::primitives::cylinder(tube * 0.8f, 0.07f, 8), place({0, 0.015f, 0.012f}, {0, 0, 90}));
}

void lenses(MeshBuilder& b, int sub, float radius, bool heart) {
  for (float side : {-1.0f, 1.0f}) {
    std::vector<glm::vec2> outline;
    for (int k = 0; k < 24; ++k) {
      float a = 2.0f * kPi * k / 24;
      glm::vec2 p(std::cos(a), std::sin(a));
      if (heart) {  // a heart curve: two lobes on top, a point below
        float t = a;
        p = glm::vec2(16 * std::pow(std::sin(t), 3.0f), 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t)) / 16.0f;
      }
      outline.push_back(p * radius);
    }
    b.add(*qv::primitives::extrude(outline, 0.004f), place({side * 0.105f, 0.0f, 0.0f}, {0, side * 12.0f, 0}), sub);
  }
}

void glasses(Wear& w) {
  auto lens = transparentMaterial("Lente", rgb(180, 220, 255, 70));
  {
    MeshBuilder b(2);
    frames(b, 0.066f, 0.0055f, false);
    lenses(b, 1, 0.064f, false);
    w.item("Gafas1", "SocketGafas", b, {toonMaterial("Gafas1", rgb(232, 80, 96)), lens});
  }
  {
    MeshBuilder b(2);
    lenses(b, 0, 0.078f, true);
    for (float side : {-1.0f, 1.0f})
      b.add(*qv::primitives::cylinder(0.004f, 0.26f, 8), place({side * 0.19f, 0.01f, -0.12f}, {90, side * 8.0f, 0}), 1);
    w.item("Gafas2", "SocketGafas", b, {transparentMaterial("Gafas2", rgb(255, 90, 150, 190)), toonMaterial("Gafas2_patillas", rgb(255, 120, 170))});
  }
  {
    MeshBuilder b(2);
    frames(b, 0.072f, 0.009f, true);
    lenses(b, 1, 0.07f, false);
    w.item("Gafas3", "SocketGafas", b, {toonMaterial("Gafas3", rgb(50, 40, 60)), lens});
  }
}

void hats(Wear& w) {
  {  // a little top hat worn tipped, with a pink band and a flower
    MeshBuilder b(2);
    b.add(*qv::primitives::lathe({{0.2f, -0.06f}, {0.2f, -0.05f}, {0.12f, -0.045f}, {0.115f, 0.1f}, {0.125f, 0.12f}, {0.0f, 0.122f}}, 32),
          place({0.05f, 0, 0}, {-6, 0, -16}));
    b.add(*qv::primitives::cylinder(0.119f, 0.03f, 32), place({0.044f, -0.02f, 0}, {-6, 0, -16}), 1);
    b.add(*shapes::ellipsoid({0.03f, 0.03f, 0.015f}), place({-0.06f, -0.015f, 0.08f}, {-6, 30, -16}), 1);
    w.item("Sombrero1", "SocketSombrero", b, {toonMaterial("Sombrero1", rgb(70, 56, 90)), toonMaterial("Sombrero1_cinta", rgb(255, 150, 180))});
  }
  {  // a red beret, tipped to one side, with its little stalk
    MeshBuilder b;
    b.add(*shapes::ellipsoid({0.3f, 0.09f, 0.3f}, 28, 12), place({0.03f, -0.03f, -0.02f}, {-6, 0, -12}));
    b.add(*qv::primitives::cylinder(0.012f, 0.05f, 8), place({0.01f, 0.07f, -0.02f}, {0, 0, -12}));
    w.item("Sombrero2", "SocketSombrero", b, {toonMaterial("Sombrero2", rgb(220, 60, 80))});
  }
  {  // a straw sun hat with a pink band
    MeshBuilder b(2);
    b.add(*qv::primitives::lathe({{0.5f, -0.13f}, {0.46f, -0.11f}, {0.3f, -0.1f}, {0.26f, -0.02f}, {0.2f, 0.06f}, {0.0f, 0.08f}}, 36),
          place({0, 0, 0}, {-10, 0, 0}));
    b.add(*qv::primitives::cylinder(0.272f, 0.035f, 36), place({0, -0.08f, -0.01f}, {-10, 0, 0}), 1);
    w.item("Sombrero3", "SocketSombrero", b, {toonMaterial("Sombrero3", rgb(250, 220, 150)), toonMaterial("Sombrero3_cinta", rgb(255, 140, 170))});
  }
  {  // a little golden crown with jewels
    MeshBuilder b(2);
    b.add(*qv::primitives::cylinder(0.16f, 0.05f, 28), place({0, -0.02f, 0.02f}, {-12, 0, 0}));
    for (int k = 0; k < 7; ++k) {
      float a = 2.0f * kPi * k / 7;
      glm::vec3 p(std::sin(a) * 0.15f, 0.035f, std::cos(a) * 0.15f + 0.02f);
      b.add(*qv::primitives::cone(0.035f, 0.07f, 8), place(p, {-12, 0, 0}));
      b.add(*shapes::ellipsoid(glm::vec3(0.016f), 8, 6), place(p * glm::vec3(1.07f, 1, 1.07f) + glm::vec3(0, -0.05f, 0)), 1);
    }
    w.item("Sombrero4", "SocketSombrero", b, {toonMaterial("Sombrero4", rgb(255, 210, 80)), toonMaterial("Sombrero4_joyas", rgb(120, 200, 255))});
  }
}

void ribbonAndEars(Wear& w) {
  {
    MeshBuilder b(1);
    for (float side : {-1.0f, 1.0f}) {
      b.add(*shapes::ellipsoid({0.08f, 0.05f, 0.025f}), place({side * 0.07f, 0.01f, 0}, {0, 0, side * 20.0f}));
      b.add(*shapes::ellipsoid({0.02f, 0.07f, 0.015f}), place({side * 0.03f, -0.07f, -0.005f}, {0, 0, side * 18.0f}));
    }
    b.add(*shapes::ellipsoid({0.03f, 0.03f, 0.028f}), place({0, 0, 0.006f}));
    MeshBuilder turned(1);
    turned.add(*b.build("bow"), place({0, 0, 0}, {0, 75, 25}));
    w.item("Lazo", "SocketLazo", turned, {toonMaterial("Lazo", Palette::colour("ribbon"))});
  }
  {
    MeshBuilder b(2);
    for (float side : {-1.0f, 1.0f}) {
      b.add(*qv::primitives::cone(0.075f, 0.15f, 4), place({side * 0.15f, 0.02f, 0}, {0, 45, -side * 24.0f}, {1, 1, 0.45f}));
      b.add(*qv::primitives::cone(0.05f, 0.1f, 4), place({side * 0.148f, 0.0f, 0.018f}, {0, 45, -side * 24.0f}, {1, 1, 0.3f}), 1);
    }
    w.item("Orejas", "SocketOrejas", b, {toonMaterial("Orejas", rgb(90, 70, 80)), toonMaterial("Orejas_dentro", rgb(255, 170, 190))});
  }
}

// A cloth patch over the mouth and nose following the face, with loops to the ears.
std::shared_ptr<qv::Mesh> facePatch(glm::vec2 centre, glm::vec2 half, float lift) {
  MeshBuilder b;
  const int n = 8;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      glm::vec2 q = centre + glm::vec2(-1.0f + 2.0f * i / n, -1.0f + 2.0f * j / n) * half;
      glm::vec3 p = HeadShape::onFace(q, lift);
      b.vertex(p, glm::normalize(p - HeadShape::kCentre), {static_cast<float>(i) / n, static_cast<float>(j) / n});
    }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      uint32_t a = static_cast<uint32_t>(j * (n + 1) + i);
      b.quad(0, a, a + 1, a + n + 2, a + n + 1);
    }
  return b.build("patch");
}

void masks(Wear& w) {
  // The patches are made in the head's space; the socket sits at the mouth, so they are moved back by it.
  glm::vec3 back = -(HeadShape::kCentre + glm::vec3(0.0f, -0.12f, 0.28f));
  {
    MeshBuilder b(2);
    b.add(*facePatch({0.0f, -0.16f}, {0.13f, 0.075f}, 0.012f), glm::translate(glm::mat4(1.0f), back));
    for (float side : {-1.0f, 1.0f})
      b.add(*qv::primitives::torus(0.05f, 0.004f, 16, 6), place(back + HeadShape::kCentre + glm::vec3(side * 0.2f, -0.12f, 0.1f), {0, 0, 90}), 1);
    w.item("Mascara", "SocketMascara", b, {toonMaterial("Mascara", rgb(255, 250, 250)), toonMaterial("Mascara_cintas", rgb(255, 200, 210))});
  }
  {
    MeshBuilder b(2);
    b.add(*shapes::ellipsoid({0.095f, 0.07f, 0.05f}), place({0, -0.05f, 0.0f}));
    for (float side : {-1.0f, 1.0f})
      b.add(*qv::primitives::cylinder(0.032f, 0.04f, 16), place({side * 0.08f, -0.075f, 0.015f}, {80, side * 30.0f, 0}), 1);
    w.item("MascaraBio", "SocketMascara", b, {toonMaterial("MascaraBio", rgb(130, 210, 180)), toonMaterial("MascaraBio_filtros", rgb(80, 90, 110))});
  }
}

std::shared_ptr<qv::Mesh> swordMesh() {
  MeshBuilder b(3);
  b.add(*qv::primitives::extrude({{-0.022f, 0.0f}, {0.022f, 0.0f}, {0.022f, 0.3f}, {0.0f, 0.34f}, {-0.022f, 0.3f}}, 0.01f), place({0, 0.06f, 0}));
  b.add(*qv::primitives::extrude({{-0.07f, 0.0f}, {0.07f, 0.0f}, {0.05f, 0.025f}, {-0.05f, 0.025f}}, 0.024f), place({0, 0.045f, 0}), 1);
  b.add(*qv::primitives::cylinder(0.014f, 0.09f, 10), place({0, 0.0f, 0}), 2);
  b.add(*shapes::ellipsoid(glm::vec3(0.02f), 8, 6), place({0, -0.05f, 0}), 1);
  return b.build("sword");
}

void weapons(Wear& w) {
  auto mats = [] {
    return std::vector<std::shared_ptr<qv::Material>>{toonMaterial("Espada_hoja", rgb(196, 232, 255)), toonMaterial("Espada_guarda", rgb(255, 200, 90)),
                                                      toonMaterial("Espada_puno", rgb(170, 90, 130))};
  };
  MeshBuilder atRest(3), inHand(3);
  atRest.add(*swordMesh(), place({0.0f, 0.0f, 0.0f}, {-20, 0, 160}));
  inHand.add(*swordMesh(), place({0, 0, 0}, {-80, 0, 0}));
  w.item("Espada", "SocketCadera", atRest, mats());
  w.item("Espada2", "SocketManoR", inHand, mats());
  MeshBuilder bow(2);
  shapes::Strand limb;
  for (int k = 0; k <= 8; ++k) {
    float a = glm::radians(-60.0f + 15.0f * k);
    limb.path.push_back({0.0f, std::sin(a) * 0.2f, std::cos(a) * 0.08f - 0.06f});
  }
  limb.centre = {0, 0, -0.4f};
  limb.width = limb.thickness = 0.016f;
  limb.rootScale = 0.7f;
  limb.widest = 0.5f;
  limb.endScale = 0.6f;
  limb.tipPower = 1.0f;
  shapes::strand(bow, 0, limb);
  bow.add(*qv::primitives::cylinder(0.002f, 0.345f, 6), place({0, 0, -0.02f}), 1);
  MeshBuilder turned(2);
  // Slung over the hair, so that long hair does not swallow it.
  turned.add(*bow.build("bow"), place({0, 0.05f, -0.24f}, {0, 0, -35}));
  w.item("Arco", "SocketEspalda", turned, {toonMaterial("Arco", rgb(200, 140, 90)), unlitMaterial("Arco_cuerda", rgb(250, 250, 240))});
}

std::shared_ptr<qv::Mesh> bolero() {
  // An open jacket over the shoulders: a shell round the bodice's top with the front left open, and a lining
  // a little inside it so that the opening shows cloth, not the shell's back.
  MeshBuilder b;
  const std::vector<glm::vec2> profile = {{0.07f, 0.35f}, {0.1f, 0.33f}, {0.118f, 0.29f}, {0.12f, 0.22f}, {0.118f, 0.15f}};
  const int seg = 36;
  for (int side = 0; side < 2; ++side) {
    uint32_t first = static_cast<uint32_t>(b.vertexCount());
    float inset = side == 0 ? 0.0f : 0.004f;
    for (size_t i = 0; i < profile.size(); ++i)
      for (int s = 0; s <= seg; ++s) {
        float a = glm::radians(40.0f + 280.0f * s / seg);  // from one side of the opening round the back to the other
        float r = profile[i].x - inset;
        glm::vec3 p(std::sin(a) * r, profile[i].y, std::cos(a) * r * 0.86f);
        glm::vec3 n = glm::normalize(glm::vec3(p.x, 0.2f, p.z));
        b.vertex(p, side == 0 ? n : -n, {static_cast<float>(s) / seg, static_cast<float>(i) / profile.size()},
                 side == 0 ? qv::colors::white : qv::Color(0.85f, 0.85f, 0.85f, 1.0f));
      }
    for (size_t i = 0; i + 1 < profile.size(); ++i)
      for (int s = 0; s < seg; ++s) {
        uint32_t a = first + static_cast<uint32_t>(i * (seg + 1) + s), c = a + seg + 1;
        if (side == 0) b.quad(0, a, c, c + 1, a + 1);
        else b.quad(0, a, a + 1, c + 1, c);
      }
  }
  return b.build("bolero", false);
}

void jacket(Wear& w) {
  MeshBuilder b;
  b.add(*bolero(), glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -0.15f, 0.0f)));
  w.item("Chaquet", "SocketChaqueta", b, {toonMaterial("Chaquet", rgb(150, 214, 200))});
}

}  // namespace

void buildHeroineWear(qv::Scene& scene, qv::GameObject& heroine, bool outlines) {
  Wear w{scene, heroine, outlines ? outlineMaterial() : nullptr};
  glasses(w);
  hats(w);
  ribbonAndEars(w);
  masks(w);
  weapons(w);
  jacket(w);
}

}  // namespace game
