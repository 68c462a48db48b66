// The heroine's hair: a base over the scalp that always shows, six pieces that the hair styles combine and
// two fringes. Pieces, in the order the style table uses them:
//   0 long back fall to the hips        1 shoulder-length back and sides    2 long locks over the shoulders
//   3 short layered cut                 4 rounded bob with a blunt fringe   5 twin tails with side-swept bangs
// Long hair is 0 + 1 + 2, medium is 1 alone, short is 3, the bob is 4 and the tails are 5; 4 and 5 bring their
// own fringe, the others wear Flequillo0 (front bangs) and Flequillo1 (locks framing the cheeks).
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_renderer.h"
#include "game/assets/heroine_parts.h"
#include "game/assets/mesh_builder.h"
#include "game/assets/shapes.h"

namespace game {

namespace {

// Points here are offsets from this centre, so a y of -0.39 lies below the middle of the head, not
// below the floor. The meshes are in the head's local space, which is why piece() places them at
// zero.
constexpr glm::vec3 C = HeadShape::kCentre;

// Angles are in degrees. lift scales the head's radii, so 1.045 floats 4.5% outside the head's
// ellipsoid; layers that overlap need different lifts or they would share a surface.
glm::vec3 scalp(float lon, float lat, float lift) { return C + shapes::direction(lon, lat) * HeadShape::kRadii * lift; }
// For points below the skull, where scalp() would curl in under the chin: a horizontal circle at
// height y from the centre. Longitude 0 is +z, the face, 90 is +x and 180 the back; values past
// 180 simply carry on round.
glm::vec3 around(float lon, float radius, float y) {
  float a = glm::radians(lon);
  return C + glm::vec3(std::sin(a) * radius, y, std::cos(a) * radius);
}

// Sets only what the locks here have in common. Callers change widest, tipPower, rootScale or
// endScale on the result before passing it to strand(), and fields left alone keep the Strand
// defaults.
shapes::Strand lock(std::vector<glm::vec3> path, float width, float thickness) {
  shapes::Strand s;
  s.path = std::move(path);
  s.centre = C;
  s.width = width;
  s.thickness = thickness;
  return s;
}

// Lowest latitude that still has hair, for a signed longitude. The cubic keeps the forehead line
// high and then drops it fast: 30 at the nose, about 25.4 at 45 degrees, -7 at 90. The straight
// part starts from the same -7, so there is no step at the ear, and reaches -48 at the back.
// Longitudes must lie in -180 to 180: 270 would give -89, not -7.
float hairline(float lon) {
  float a = std::fabs(lon);
  if (a <= 90.0f) return 30.0f - 37.0f * std::pow(a / 90.0f, 3.0f);
  return -7.0f - 41.0f * (a - 90.0f) / 90.0f;
}

// The cap sits at lift 1.045. The shoulder and short cuts root their locks at 1.04, just beneath
// it, so their upper ends are tucked out of sight.
std::shared_ptr<qv::Mesh> base() {
  MeshBuilder b;
  shapes::sphereGrid(b, 0, [](glm::vec3 d) { return C + d * HeadShape::kRadii * 1.045f; }, 40, 26,
                     [](float lon, float lat) { return lat > hairline(lon); });
  return b.build("hair base");
}

std::shared_ptr<qv::Mesh> frontBangs() {
  MeshBuilder b;
  // Tip latitudes, one per lock from -70 to 70 degrees, so the size must match the loop. They
  // mirror about the middle entry; the uneven values give a jagged edge, and the 26 at both ends
  // lifts the fringe at the temples.
  const float tips[11] = {26, 15, 20, 10, 17, 9, 17, 10, 20, 15, 26};
  for (int i = 0; i < 11; ++i) {
    float lon = -70.0f + 14.0f * i;
    // Roots are squeezed to 0.4 of the longitude and tips spread to 1.04, so the locks fan out
    // from the crown: the first runs from -28 through -59.5 and -70 to -72.8.
    auto s = lock({scalp(lon * 0.4f, 84, 1.05f), scalp(lon * 0.85f, 62, 1.075f), scalp(lon, 38, 1.095f),
                   scalp(lon * 1.04f, tips[i], 1.085f)},
                  0.088f, 0.028f);
    s.widest = 0.35f;
    s.tipPower = 0.75f;
    shapes::strand(b, 0, s);
  }
  return b.build("front bangs");
}

std::shared_ptr<qv::Mesh> sideLocks() {
  MeshBuilder b;
  for (float side : {-1.0f, 1.0f}) {
    // The upper points follow the scalp and the lower ones are plain offsets, so the lock hangs
    // down past the cheek instead of following the skull inward. side mirrors x only.
    shapes::strand(b, 0, lock({scalp(side * 68, 58, 1.06f), scalp(side * 78, 16, 1.1f),
                               C + glm::vec3(side * 0.27f, -0.13f, 0.1f), C + glm::vec3(side * 0.225f, -0.31f, 0.115f)},
                              0.075f, 0.026f));
    // A shorter, narrower lock nearer the face: it ends at -0.17 against -0.31, and further
    // forward in z.
    shapes::strand(b, 0, lock({scalp(side * 56, 62, 1.06f), scalp(side * 62, 22, 1.1f),
                               C + glm::vec3(side * 0.235f, -0.05f, 0.17f), C + glm::vec3(side * 0.205f, -0.17f, 0.18f)},
                              0.06f, 0.022f));
  }
  return b.build("side locks");
}

std::shared_ptr<qv::Mesh> shoulderHair() {
  MeshBuilder b;
  for (int i = 0; i <= 16; ++i) {
    // Seventeen locks from 95 to 265 degrees, 10.625 apart, centred on the back at 180. The float
    // product comes first, so dividing by 16 loses no fraction.
    float lon = 95.0f + 170.0f * i / 16.0f;
    // The radius shrinks from 0.31 to 0.28 over the last stretch, which turns the ends in towards
    // the neck.
    auto s = lock({scalp(lon, 72, 1.04f), scalp(lon, 34, 1.1f), scalp(lon, -10, 1.15f), around(lon, 0.31f, -0.25f),
                   around(lon, 0.28f, -0.39f)},
                  0.115f, 0.036f);
    s.widest = 0.5f;
    s.tipPower = 0.6f;
    shapes::strand(b, 0, s);
  }
  return b.build("shoulder hair");
}

std::shared_ptr<qv::Mesh> longBack() {
  MeshBuilder b;
  for (int i = 0; i <= 8; ++i) {
    // Nine locks from 128 to 232 degrees, 13 apart. They start at -0.18, below the scalp, and rely
    // on the shoulder hair, which reaches down to -0.39, to cover their open tops.
    float lon = 128.0f + 104.0f * i / 8.0f;
    auto s = lock({around(lon, 0.25f, -0.18f), around(lon, 0.3f, -0.45f), around(lon, 0.32f, -0.7f),
                   around(lon, 0.28f, -0.93f)},
                  0.13f, 0.04f);
    s.widest = 0.4f;
    s.tipPower = 0.7f;
    shapes::strand(b, 0, s);
  }
  return b.build("long back");
}

std::shared_ptr<qv::Mesh> frontLong() {
  MeshBuilder b;
  for (float side : {-1.0f, 1.0f})
    for (float lon : {100.0f, 114.0f}) {
      // Sets the second lock of each side 0.03 further out and further back, so the pair does not
      // coincide. The exact comparison is sound because lon is a copy of the same literal.
      float k = lon == 100.0f ? 0.0f : 0.03f;
      shapes::strand(b, 0, lock({scalp(side * lon, 2, 1.12f), C + glm::vec3(side * (0.25f + k), -0.33f, 0.04f - k),
                                 C + glm::vec3(side * (0.215f + k), -0.56f, 0.075f - k),
                                 C + glm::vec3(side * (0.2f + k), -0.73f, 0.05f - k)},
                                0.068f, 0.028f));
    }
  return b.build("front long");
}

std::shared_ptr<qv::Mesh> shortCut() {
  MeshBuilder b;
  for (int i = 0; i <= 18; ++i) {
    float lon = 52.0f + 256.0f * i / 18.0f;  // from beside the face round the back to the other side
    // remainder() folds the longitude into -180 to 180 so both sides are treated alike: 308
    // becomes -52 and gets the shorter -0.13, while 236.9 becomes -123.1 and gets the nape's -0.2.
    // Without the fold, the whole far side would count as back.
    float drop = std::fabs(std::remainder(lon, 360.0f)) > 120.0f ? -0.2f : -0.13f;
    auto s = lock({scalp(lon, 76, 1.04f), scalp(lon, 30, 1.1f), scalp(lon, -12, 1.13f),
                   around(lon, 0.335f, drop)},
                  0.1f, 0.03f);
    s.tipPower = 0.8f;
    shapes::strand(b, 0, s);
  }
  return b.build("short cut");
}

std::shared_ptr<qv::Mesh> bob() {
  MeshBuilder b;
  // Cuts the blunt fringe: within 62 degrees of the nose the shell stops at latitude 16, and
  // elsewhere it goes down to -42.
  auto keep = [](float lon, float lat) {
    if (std::fabs(lon) < 62.0f) return lat > 16.0f;
    return lat > -42.0f;
  };
  shapes::sphereGrid(b, 0, [](glm::vec3 d) { return C + d * HeadShape::kRadii * 1.1f; }, 44, 30, keep);
  // A slightly smaller shell in a darker grey. It uses the same grid and the same keep test, so
  // its edges line up with those of the outer one.
  shapes::sphereGrid(b, 0, [](glm::vec3 d) { return C + d * HeadShape::kRadii * 1.08f; }, 44, 30, keep,
                     qv::Color(0.85f, 0.85f, 0.85f, 1), true);
  for (float side : {-1.0f, 1.0f}) {
    // Starts at 66 degrees on the outer shell's surface, just past the step at 62, and hangs along
    // the vertical edge that the cut leaves beside the face.
    auto s = lock({scalp(side * 66, 20, 1.1f), C + glm::vec3(side * 0.28f, -0.12f, 0.1f),
                   C + glm::vec3(side * 0.255f, -0.3f, 0.08f)},
                  0.085f, 0.03f);
    s.endScale = 0.85f;
    shapes::strand(b, 0, s);
  }
  return b.build("bob");
}

std::shared_ptr<qv::Mesh> twinTails() {
  MeshBuilder b;
  for (int i = 0; i < 6; ++i) {
    // The roots bunch between -42 and 3 degrees while the tips spread from -30 to 80, which sweeps
    // the bangs towards +x. i % 2 alternates the tips between latitudes 15 and 20.
    auto s = lock({scalp(-42.0f + 9.0f * i, 78, 1.05f), scalp(-36.0f + 19.0f * i, 46, 1.09f),
                   scalp(-30.0f + 22.0f * i, 15.0f + 5.0f * (i % 2), 1.085f)},
                  0.09f, 0.028f);
    s.widest = 0.4f;
    shapes::strand(b, 0, s);
  }
  for (float side : {-1.0f, 1.0f})
    for (int k = 0; k < 3; ++k) {
      // Spreads the three strands of a tail around its middle one: dz is -0.03, 0, 0.03 and dy is
      // -0.02, 0, 0.02.
      float dz = -0.03f + 0.03f * k, dy = 0.02f * (k - 1);
      // The strands share one root, at longitude 95 and latitude 45. buildHeroineHair() puts the
      // hair ties at the same angles, so change both together.
      auto s = lock({scalp(side * 95, 45, 1.06f), C + glm::vec3(side * 0.37f, 0.1f + dy, -0.05f + dz),
                     C + glm::vec3(side * 0.43f, -0.16f + dy, -0.06f + dz), C + glm::vec3(side * 0.4f, -0.46f, -0.03f + dz),
                     C + glm::vec3(side * (0.34f + 0.02f * k), -0.64f + 0.04f * k, 0.0f + dz)},
                    0.12f, 0.06f);
      s.rootScale = 0.35f;
      s.widest = 0.35f;
      shapes::strand(b, 0, s);
    }
  return b.build("twin tails");
}

// The outline shell is a child of the part, so setActive() shows and hides both.
void piece(qv::Scene& s, qv::GameObject& head, const std::string& name, std::shared_ptr<qv::Mesh> mesh,
           const HeroineMaterials& m, bool shown) {
  qv::GameObject& o = addPart(s, name, head, {0, 0, 0}, std::move(mesh), {m.hair}, m.outline, 0.005f);
  o.setActive(shown);
}

}  // namespace

void buildHeroineHair(qv::Scene& s, qv::GameObject& head, const HeroineMaterials& m) {
  piece(s, head, "PeloBase", base(), m, true);
  // The scene starts in the long style: pieces 0, 1 and 2 with both fringes.
  piece(s, head, "Peluca0", longBack(), m, true);
  piece(s, head, "Peluca1", shoulderHair(), m, true);
  piece(s, head, "Peluca2", frontLong(), m, true);
  piece(s, head, "Peluca3", shortCut(), m, false);
  piece(s, head, "Peluca4", bob(), m, false);
  piece(s, head, "Peluca5", twinTails(), m, false);
  // Peluca5 must already exist under the head here, since the result of find() is used at once.
  qv::GameObject& tails = head.transform().find("Peluca5")->gameObject();
  MeshBuilder ties;
  for (float side : {-1.0f, 1.0f})
    ties.add(*shapes::ellipsoid({0.035f, 0.035f, 0.035f}, 12, 8), glm::translate(glm::mat4(1.0f), scalp(side * 95, 45, 1.08f)));
  // Hung on the tails and not on the head, so the ties hide with them. They are a separate part
  // because they wear the ribbon material instead of the hair's.
  addPart(s, "Peluca5_Lazos", tails, {0, 0, 0}, ties.build("hair ties"), {m.ribbon}, m.outline, 0.003f);
  piece(s, head, "Flequillo0", frontBangs(), m, true);
  piece(s, head, "Flequillo1", sideLocks(), m, true);
}

}  // namespace game
