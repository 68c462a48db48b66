// The creature's model (art/creature.py, built in) with the game's materials on it, its painted skins, overlays
// and mouths, its animator, and the two controllers' creatures built from it.
#include "game/creature/creature_model.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "game/assets/mesh_builder.h"
#include "game/assets/models.h"
#include "game/assets/palette.h"
#include "game/assets/sounds.h"
#include "game/assets/textures.h"
#include "game/creature/animabixojuego.h"
#include "game/creature/bixoprincipal.h"

namespace game {
namespace {

// Paints the creature's textures in code, takes its body meshes from the built-in model and
// assembles both kinds of creature from them. The paint functions and bodyShapes fill one
// ArtService per engine, and every creature built afterwards shares those meshes and textures.
// buildCreatureModel makes the object tree and gives it materials of its own, so tinting one
// creature leaves the others alone. buildCareCreature and buildDisplayCreature both start from
// that tree, then add their controller and hand it the parts and art it needs.
constexpr std::string_view kBody = CreatureNames::kBody;

// The body shapes in the model, by Forma: the body's own mesh, then the two the model keeps aside.
std::vector<std::shared_ptr<qv::Mesh>> bodyShapes(const qv::GltfModel& model) {
  // The order of kShapes becomes the index order of the result, so a body shape is picked by its
  // position here.
  std::vector<std::shared_ptr<qv::Mesh>> out;
  for (std::string_view name : CreatureNames::kShapes) {
    int found = model.nodeIndex(name);
    // The index is tested before it is used: a negative one cast to size_t would be huge. A node
    // that exists but carries no mesh is refused as well, so the result has no gaps.
    if (found < 0 || model.nodes()[static_cast<size_t>(found)].mesh < 0)
      throw std::runtime_error("the creature model has no body shape " + std::string(name) + ": run scripts/art creature");
    // Two steps of indirection: the node gives a mesh index, and that entry of the model's mesh
    // list holds the shared mesh.
    out.push_back(model.meshes()[static_cast<size_t>(model.nodes()[static_cast<size_t>(found)].mesh)].mesh);
  }
  return out;
}

// Channels are narrowed to bytes without a clamp, so callers keep them within 0 to 255; 256 would
// wrap to 0.
qv::Rgba8 rgba(int r, int g, int b, int a = 255) {
  return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), static_cast<uint8_t>(a)};
}

// Five skins, light so that the genome's skin colour tints them: plain, belly patch, spots, stripes, stars. Soft
// edges: each mark blends in over a pixel or two of the 128-pixel map.
float cover(float distance, float edge, float soft) {
  // Full cover up to edge - soft, none from edge + soft on, and exactly half at edge. With edge
  // 0.6 and soft 0.05 the blend runs from 0.55 to 0.65. Passing both distance and edge negated
  // turns the test round, covering what lies beyond the edge.
  float t = std::clamp((edge + soft - distance) / (2.0f * soft), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

qv::Image paintSkin(int kind) {
  const int n = 128;
  qv::Image img(n, n, rgba(255, 255, 255));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Sampling at pixel centres keeps the pattern symmetrical about u = 0.5.
      float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
      float shade = 1.0f;
      switch (kind) {
        case 1: {  // a pale belly at the front (u = 0.5) and low
          // The two factors make the patch an ellipse: an edge of 0.6 is reached about 0.27 away
          // in u and 0.23 away in v.
          float du = (u - 0.5f) * 2.2f, dv = (v - 0.38f) * 2.6f;
          shade = 1.0f + 0.1f * cover(std::sqrt(du * du + dv * dv), 0.6f, 0.05f);
          break;
        }
        case 2: {  // soft round spots
          float fu = std::fmod(u * 12.0f, 1.0f) - 0.5f;
          // Twelve columns by seven rows of cells; every odd column is shifted by half a row, so
          // the spots are staggered instead of forming a plain grid.
          float fv = std::fmod(v * 7.0f + (static_cast<int>(u * 12) % 2) * 0.5f, 1.0f) - 0.5f;
          shade = 1.0f - 0.14f * cover(std::sqrt(fu * fu * 1.1f + fv * fv * 2.8f), 0.26f, 0.05f);
          break;
        }
        case 3: {  // stripes over the back
          float band = std::abs(std::fmod(v * 7.0f, 1.0f) - 0.15f);
          float back = std::abs(u - 0.5f);
          // Each of the seven bands covers roughly the first 0.3 of its cell. The second cover is
          // the negated form: it is 0 within 0.17 of the middle u = 0.5 and full from 0.23
          // outwards, which keeps the stripes off the front.
          shade = 1.0f - 0.15f * cover(band, 0.15f, 0.03f) * cover(-back, -0.2f, 0.03f);
          break;
        }
        case 4: {  // little four-pointed stars
          float cx = std::fmod(u * 8.0f, 1.0f) - 0.5f, cy = std::fmod(v * 8.0f, 1.0f) - 0.5f;
          // A sum of square roots has concave contours, which gives the four points. On an axis
          // the tip reaches 0.42 squared, about 0.18 of a cell, or nearly three pixels.
          float star = std::sqrt(std::abs(cx)) + std::sqrt(std::abs(cy));
          shade = 1.0f + 0.1f * cover(star, 0.42f, 0.05f);
          break;
        }
        default:
          break;
      }
      // The plain skin is 232 rather than 255 so that marks can be lighter as well as darker: a
      // shade of 1.1 gives 255 and 0.85 gives 197. The cap guards the byte conversion in rgba.
      int c = std::min(255, static_cast<int>(232 * shade));
      img.setPixel(x, y, rgba(c, c, c));
    }
  return img;
}

// Overlays on the body's second material: clear when clean, mud when dirty, a green fever tint with spots
// when sick.
qv::Image paintOverlay(int kind) {
  // The same pattern as drawn on a 64-pixel grid, painted at twice that with soft edges.
  const int n = 128;
  // The image starts fully transparent, which is already the finished clean overlay, and the mud
  // below only touches the pixels it covers.
  qv::Image img(n, n, rgba(255, 255, 255, 0));
  if (kind == 0) return img;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float fx = x * 0.5f, fy = y * 0.5f;
      // Two overlapping waves give a smooth field between -2 and 2; only its peaks become
      // blotches, so a higher threshold means fewer and smaller ones.
      float blob = std::sin(fx * 0.45f) * std::cos(fy * 0.37f) + std::sin((fx + fy) * 0.21f);
      if (kind == 1) {  // mud smudges, and specks on a coarse grid
        // One hash per 6 by 6 pixel cell, so all pixels of a cell agree on whether it holds a
        // speck. The arithmetic is unsigned because it is meant to wrap, and having no random
        // source it paints the same specks each time.
        uint32_t h = static_cast<uint32_t>(x / 6) * 73856093u ^ static_cast<uint32_t>(y / 6) * 19349663u;
        h ^= h >> 13;
        float cx = (x % 6) - 2.5f, cy = (y % 6) - 2.5f;
        // About 2 cells in 23 get a speck, a disc round the cell's centre at 2.5.
        float speck = (h % 23) < 2 ? cover(std::sqrt(cx * cx + cy * cy), 1.6f, 0.6f) : 0.0f;
        // Negated cover again: mud starts where blob passes 0.87 and is full from 1.03. The larger
        // of smudge and speck wins, so overlaps do not add up beyond the alpha of 200.
        float a = std::max(cover(-blob, -0.95f, 0.08f), speck);
        if (a > 0.0f) img.setPixel(x, y, rgba(120, 82, 48, static_cast<int>(200 * a)));
      } else {  // sick: a greenish wash and darker blotches
        // Unlike the mud, this covers every pixel: alpha 120 everywhere, rising to 190 in the
        // blotches.
        float a = 120.0f + 70.0f * cover(-blob, -1.0f, 0.1f);
        img.setPixel(x, y, rgba(150, 190, 90, static_cast<int>(a)));
      }
    }
  return img;
}

// Mouths: a small smile, an open happy mouth, a cat's "w", a round "o".
qv::Image paintMouth(int kind) {
  // Drawn on a 64 by 32 grid, painted at twice that.
  constexpr float k = 2.0f;
  const int w = 64 * 2, h = 32 * 2;
  qv::Image img(w, h, rgba(0, 0, 0, 0));
  // Fills a disc given in grid units. The loop box is one pixel wider than the disc, and the
  // contains test clips whatever falls outside the image.
  auto dot = [&img, k](float cx, float cy, float r, qv::Rgba8 c) {
    cx *= k, cy *= k, r *= k;
    for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
      for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x)
        if (img.contains(x, y) && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) img.setPixel(x, y, c);
  };
  const qv::Rgba8 line = rgba(70, 30, 40), inside = rgba(200, 70, 90), tongue = rgba(255, 140, 150);
  switch (kind) {
    case 0:
      // Strokes are rows of overlapping discs: a step of 0.02 moves 0.28 grid units, far less than
      // the radius of 2. The corners lie at y 18 and the middle at 11, so a larger y is higher on
      // the face.
      for (float t = -1; t <= 1; t += 0.02f) dot(32 + t * 14, 18 - 7 * (1 - t * t), 2.0f, line);
      break;
    case 1:
      // The inner loop fills the bowl from the lip at y 20 down towards 8. Painting order matters
      // here, as later discs overwrite earlier ones: inside, then tongue, then the lip line over
      // both.
      for (float t = -1; t <= 1; t += 0.02f)
        for (float d = 0; d < 1; d += 0.1f) dot(32 + t * 13, 20 - 12 * (1 - t * t) * d, 1.6f, inside);
      dot(32, 12, 5, tongue);
      for (float t = -1; t <= 1; t += 0.02f) dot(32 + t * 13, 20, 1.6f, line);
      break;
    case 2:
      for (float t = -1; t <= 1; t += 0.02f) {
        // Two arcs, each 8 units to either side of its centre, meet at x 32 to form the "w".
        dot(24 + t * 8, 16 - 5 * (1 - t * t), 1.8f, line);
        dot(40 + t * 8, 16 - 5 * (1 - t * t), 1.8f, line);
      }
      break;
    default:
      // The rim is what remains of the disc of radius 8 once the one of radius 6 is painted over
      // it.
      dot(32, 16, 8, line);
      dot(32, 16, 6, inside);
      dot(32, 13, 3, tongue);
      break;
  }
  return img;
}

// A soap bubble: a thin bright rim, a clear middle and a glint.
qv::Image paintBubble() {
  const int n = 32;
  qv::Image img(n, n, rgba(255, 255, 255, 0));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float d = std::hypot(x - 15.5f, y - 15.5f) / 15.5f;
      if (d > 1.0f) continue;
      // The inside thickens from alpha 0 at the centre to 40 at 0.8 of the radius, where the rim
      // jumps to 220. The glint comes after this so that it replaces the faint inside.
      int a = d > 0.8f ? 220 : static_cast<int>(50 * d);
      if (std::hypot(x - 10.0f, y - 21.0f) < 3.0f) a = 240;
      img.setPixel(x, y, rgba(220, 240, 255, a));
    }
  return img;
}

qv::Image paintSparkle() {
  const int n = 32;
  qv::Image img(n, n, rgba(0, 0, 0, 0));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = std::abs(x - 15.5f) / 16.0f, dy = std::abs(y - 15.5f) / 16.0f;
      float star = 1.0f - (std::sqrt(dx) + std::sqrt(dy));
      // The factor 600 saturates the core: any star value from 0.425 up is fully opaque, and only
      // the thin arms fade out.
      if (star > 0) img.setPixel(x, y, rgba(255, 255, 255, std::min(255, int(star * 600))));
    }
  return img;
}

std::shared_ptr<qv::Texture> texture(const std::string& name, qv::Image img) {
  return std::make_shared<qv::Texture>(name, std::move(img));
}

// Building this reads the model and paints every texture, and it throws if a body shape is
// missing. The position in skins and mouths is the kind that was painted, so the order of the
// loops fixes what a gene's number shows.
struct ArtService {
  CreatureArt art;
  std::shared_ptr<qv::Texture> sparkle, bubble;
  ArtService() {
    art.shapes = bodyShapes(*creatureModel());
    for (int i = 0; i < 5; ++i) art.skins.push_back(texture("PielBixo" + std::to_string(i), paintSkin(i)));
    for (int i = 0; i < 4; ++i) art.mouths.push_back(texture("BocaBixo" + std::to_string(i), paintMouth(i)));
    art.clean = texture("BixoLimpio", paintOverlay(0));
    art.dirty = texture("BixoSucio", paintOverlay(1));
    art.sick = texture("BixoEnfermo", paintOverlay(2));
    sparkle = texture("BixoBrillo", paintSparkle());
    bubble = texture("BixoBurbuja", paintBubble());
  }
};

ArtService& artService(qv::Engine& e) { return e.service<ArtService>(); }

// [SECTION] the animator

std::shared_ptr<qv::AnimationClip> clip(const std::string& name, float length, bool loop) {
  auto c = std::make_shared<qv::AnimationClip>(name, length);
  c->setLooping(loop);
  return c;
}

}  // namespace

std::shared_ptr<const qv::GltfModel> creatureModel() { return builtInModel("creature"); }

const CreatureArt& creatureArt(qv::Scene& scene) { return artService(scene.engine()).art; }

// Each call builds a new controller. Its curves address nodes by path from the object that carries
// the animator, so that has to be the creature's root, with "Cuerpo" directly below it.
std::shared_ptr<const qv::AnimatorController> creatureAnimator() {
  auto c = std::make_shared<qv::AnimatorController>();
  for (std::string_view f : bixoprincipal::kPosturas) c->addBool(std::string(f));
  qv::AnimatorLayer& base = c->layer(0);
  const std::string body = "Cuerpo";
  using qv::Curve;
  // Idle: a slow squash and stretch.
  auto idle = clip("Idle", 2.0f, true);
  // The first and last keys are equal, so the loop closes without a jump; the body narrows
  // slightly as it stretches.
  idle->setCurve(body, "localScale.y", Curve::linear({{0, 1.0f}, {1.0f, 1.04f}, {2.0f, 1.0f}}));
  idle->setCurve(body, "localScale.x", Curve::linear({{0, 1.0f}, {1.0f, 0.98f}, {2.0f, 1.0f}}));
  base.addState("Idle", idle);
  base.setDefaultState("Idle");
  struct Act {
    const char* name;
    float length;
    std::vector<std::pair<const char*, Curve>> curves;
  };
  // One-shot acts. All of them end in the rest pose except Tumbadito, which is still lying at 70
  // degrees when its clip ends and is brought upright by the fade to Idle.
  const Act acts[] = {
      {"A_Salta", 0.6f, {{"localPosition.y", Curve::linear({{0, 0}, {0.3f, 0.35f}, {0.6f, 0}})}}},
      {"A_punch_M", 0.5f, {{"localEulerAngles.y", Curve::linear({{0, 0}, {0.15f, 25}, {0.35f, -25}, {0.5f, 0}})}}},
      {"Tumbadito", 1.2f, {{"localEulerAngles.x", Curve::linear({{0, 0}, {0.3f, 70}, {1.2f, 70}})},
                           {"localPosition.y", Curve::linear({{0, 0}, {0.3f, -0.15f}, {1.2f, -0.15f}})}}},
      {"D_chodai", 1.0f, {{"localEulerAngles.x", Curve::linear({{0, 0}, {0.25f, -18}, {0.75f, -18}, {1.0f, 0}})}}},
      {"A_play", 1.0f, {{"localEulerAngles.z", Curve::linear({{0, 0}, {0.25f, 15}, {0.5f, -15}, {0.75f, 15}, {1.0f, 0}})}}},
      {"A_hang", 1.0f, {{"localEulerAngles.z", Curve::linear({{0, 0}, {0.3f, 35}, {0.7f, 35}, {1.0f, 0}})}}},
      {"A_jump_idle", 0.8f, {{"localScale.y", Curve::linear({{0, 1}, {0.2f, 0.85f}, {0.5f, 1.1f}, {0.8f, 1}})}}},
      {"A_eat", 0.6f, {{"localScale.y", Curve::linear({{0, 1}, {0.15f, 0.94f}, {0.3f, 1}, {0.45f, 0.94f}, {0.6f, 1}})}}},
  };
  for (const Act& a : acts) {
    auto k = clip(a.name, a.length, false);
    for (const auto& [prop, curve] : a.curves) k->setCurve(body, prop, curve);
    base.addState(a.name, k);
    // An act plays to its full length and then returns to Idle without a flag. No transition in
    // this controller leads into an act, so starting one is left to the code that drives the
    // animator.
    base.addTransition(a.name, "Idle").exitTime(1.0f).fade(0.15f);
  }
  // Postures held while their flag is up.
  struct Pose {
    const char* state;
    const char* flag;
    std::vector<std::pair<const char*, Curve>> curves;
  };
  const Pose poses[] = {
      {"Panza", "Panza", {{"localEulerAngles.x", Curve::constant(0, 1, -100)}, {"localPosition.y", Curve::constant(0, 1, 0.1f)}}},
      {"Trepa", "Trepa", {{"localPosition.y", Curve::linear({{0, 0}, {0.5f, 0.08f}, {1.0f, 0}})},
                          {"localEulerAngles.x", Curve::constant(0, 1, -12)}}},
      {"Duerme", "Duerme", {{"localScale.y", Curve::linear({{0, 0.92f}, {1.5f, 0.96f}, {3.0f, 0.92f}})}}},
  };
  for (const Pose& p : poses) {
    auto k = clip(p.state, 1.0f, true);
    // Wrapped in a string_view so that the text is compared and not the pointers.
    if (std::string_view(p.state) == "Duerme") {
      // The breathing curve spans three seconds; at the shared length of one second the loop would
      // restart before the breath had risen and fallen.
      k->setLength(3.0f);
      // Asleep, its eyes are shut.
      for (std::string_view lid : {CreatureNames::kLidR, CreatureNames::kLidL})
        k->setCurve(std::string(lid), "active", Curve::constant(0, 3.0f, 1.0f));
    }
    for (const auto& [prop, curve] : p.curves) k->setCurve(body, prop, curve);
    base.addState(p.state, k);
    // A posture can be entered from any state, even in the middle of an act, but is left only for
    // Idle, once its flag drops.
    base.addAnyStateTransition(p.state).whenTrue(p.flag).fade(0.2f);
    base.addTransition(p.state, "Idle").whenFalse(p.flag).fade(0.2f);
  }

  return c;
}

// [SECTION] the model

CreatureParts buildCreatureModel(qv::Scene& s, const std::string& name, qv::GameObject* parent, float height) {
  const CreatureArt& art = creatureArt(s);
  std::shared_ptr<const qv::GltfModel> model = creatureModel();
  CreatureParts p;
  p.root = &s.create(name, parent);
  for (qv::GameObject* top : model->instantiate(s, p.root))
    if (top->name() != kBody) s.destroyNow(*top);  // the other body shapes are meshes only
  qv::Transform* body = p.root->transform().find(kBody);
  if (!body) throw std::runtime_error("the creature model has no node named Cuerpo");
  p.body = &body->gameObject();
  auto at = [&p](std::string_view part) -> qv::GameObject* {
    qv::Transform* t = p.root->transform().find("Cuerpo/Modelo/" + std::string(part));
    return t ? &t->gameObject() : nullptr;
  };
  qv::Transform* scaleNode = p.root->transform().find("Cuerpo/Modelo");
  // The height goes on "Modelo" and not on "Cuerpo" because the clips write the scale of "Cuerpo"
  // and would overwrite it there. The model is one unit tall, so the height serves directly as the
  // scale.
  if (scaleNode) scaleNode->setLocalScale(glm::vec3(height));
  p.mesh = at("Malla");
  p.eyeR = at("OjoDer");
  p.eyeL = at("OjoIzq");
  p.lidR = at("ParpadoDer");
  p.lidL = at("ParpadoIzq");
  p.finR = at("AletaDer");
  p.finL = at("AletaIzq");
  p.mouth = at("Boca");
  p.footR = at("PieDer");
  p.footL = at("PieIzq");
  // Checked once here so that the builders can use these parts without testing them. The iris
  // nodes are not in the list.
  for (qv::GameObject* o : {p.mesh, p.eyeR, p.eyeL, p.lidR, p.lidL, p.finR, p.finL, p.mouth, p.footR, p.footL})
    if (!o) throw std::runtime_error("the creature model lacks a part the game uses: run scripts/art creature");

  // The game's materials on the model's by name, made for this creature: the genome tints its own skin.
  auto skin = toonMaterial("PielBixo", qv::colors::white, art.skins[0]);
  skin->setFloat("_OutlineWidth", 1.6f);
  const std::pair<std::string_view, std::shared_ptr<qv::Material>> ours[] = {
      {"PielBixo", skin},
      {"EstadoBixo", transparentMaterial("EstadoBixo", qv::colors::white, art.clean)},
      {"OjoBlanco", toonMaterial("OjoBlanco", qv::colors::white)},
      {"OjoDerIris", toonMaterial("OjoDerIris", rgb(74, 50, 112))},
      {"OjoIzqIris", toonMaterial("OjoIzqIris", rgb(74, 50, 112))},
      {"Pupila", unlitMaterial("Pupila", rgb(34, 22, 44))},
      {"Brillo", unlitMaterial("Brillo", qv::colors::white)},
      {"Pestana", unlitMaterial("Pestana", rgb(70, 40, 60))},
      {"Barriga", toonMaterial("Barriga", rgb(255, 247, 236))},
      {"Rubor", transparentMaterial("Rubor", rgb(255, 140, 165, 150))},
      {"BocaBixo", spriteMaterial("BocaBixo", art.mouths[0])},
  };
  // Walks the tree with an explicit stack. Children are pushed before the renderer test, so a
  // plain node does not hide the renderers below it.
  std::vector<qv::Transform*> open{&p.body->transform()};
  while (!open.empty()) {
    qv::Transform* t = open.back();
    open.pop_back();
    for (qv::Transform* c : t->children()) open.push_back(c);
    auto* r = t->gameObject().get<qv::Renderer>();
    if (!r) continue;
    std::vector<std::shared_ptr<qv::Material>> mats = r->sharedMaterials();
    // Matching is by material name in every slot; a slot whose name is not in the table keeps the
    // model's own material.
    for (auto& m : mats)
      for (const auto& [n, mine] : ours)
        if (m && m->name() == n) m = mine;
    r->setSharedMaterials(std::move(mats));
  }
  // The lids close the eyes to blink and to sleep; they start open.
  p.lidR->setActive(false);
  p.lidL->setActive(false);
  return p;
}

// [SECTION] the two controllers' creatures

bixoprincipal& buildCareCreature(qv::Scene& s, std::string_view name, glm::vec3 position, float height) {
  const CreatureArt& art = creatureArt(s);
  CreatureParts p = buildCreatureModel(s, std::string(name), nullptr, height);
  p.root->transform().setPosition(position);
  // The root's origin is at the feet, so the sphere is lifted to the middle of the body. With a
  // height of 0.5 it has radius 0.25 and its centre at 0.24.
  p.root->add<qv::SphereCollider>(0.5f * height, glm::vec3(0, 0.48f * height, 0));
  p.root->add<qv::AudioSource>();
  auto& animator = p.root->add<qv::Animator>(creatureAnimator());
  auto& c = p.root->add<bixoprincipal>();
  c.anim = &animator;
  c.Meshgato = p.mesh->get<qv::MeshRenderer>();
  c.Aspectos = art.shapes;
  c.Pieles = art.skins;
  c.textLimpio = art.clean;
  c.textSucio = art.dirty;
  c.textEnfermo = art.sick;
  Sounds& sounds = s.engine().service<Sounds>();
  c.RuidoSalta = sounds.whoosh();
  c.RuidoAterriza = sounds.click();
  c.RuidoMastica = sounds.pop();
  c.RuidoToca = sounds.pop();
  c.Ruidoabre = sounds.sparkle();
  c.Ruidocierra = sounds.click();
  c.Miau = sounds.get("Miau", [] { return recipes::chirps("Miau", 2, 31); });
  c.Ronron = sounds.relax();
  // The jump height is an absolute y that includes the starting position, while the speed only
  // scales with size: at y 0 and height 0.5 they are 0.3 and 1.1.
  c.AlturaSalto = position.y + 0.6f * height;
  c.VelocidadSalto = 2.2f * height;

  // Sparkles that rise from the creature while it is happy under the finger.
  qv::ParticleSettings ps;
  ps.duration = 1.0f;
  ps.looping = true;
  ps.playOnAwake = true;
  ps.startLifetime = {0.8f, 1.3f};
  ps.startSpeed = {0.15f, 0.35f};
  ps.startSize = {0.04f, 0.08f};
  ps.startColor = rgb(255, 240, 150);
  ps.startColorMax = rgb(255, 170, 220);
  ps.endTint = qv::Color(1, 1, 1, 0);
  ps.gravityModifier = -0.02f;
  ps.maxParticles = 60;
  ps.space = qv::SimulationSpace::World;
  // The emitter plays from the start but releases nothing until emission is switched on. At 16 a
  // second and at most 1.3 seconds of life, about 21 sparkles are alive, well below the limit of
  // 60.
  ps.emissionEnabled = false;
  ps.rateOverTime = 16.0f;
  ps.shape = qv::EmitterShape::Sphere;
  ps.shapeRadius = 0.3f * height;
  // Created without a parent and placed in world coordinates, so it does not move with the
  // creature. The controller gets no reference to it here, unlike the bubbles.
  qv::GameObject& sparkles = s.create(std::string(bixoprincipal::Obj::Particulas));
  sparkles.transform().setPosition(position + glm::vec3(0, 0.9f * height, 0));
  auto& e = sparkles.add<qv::ParticleEmitter>(ps);
  e.setSharedMaterial(spriteMaterial("Particulas", artService(s.engine()).sparkle));
  e.setSortingOrder(10);

  // Bubbles that rise around it after a bath.
  qv::ParticleSettings bs;
  bs.duration = 1.0f;
  bs.looping = true;
  bs.playOnAwake = true;
  bs.startLifetime = {1.0f, 1.8f};
  bs.startSpeed = {0.1f, 0.3f};
  bs.startSize = {0.04f, 0.1f};
  bs.startColor = qv::colors::white;
  bs.endTint = qv::Color(1, 1, 1, 0);
  bs.gravityModifier = -0.015f;
  bs.maxParticles = 40;
  bs.space = qv::SimulationSpace::World;
  bs.emissionEnabled = false;
  // With a rate of zero, switching emission on would not release a bubble by itself; the
  // controller has to ask for them through the Burbujas reference set below.
  bs.rateOverTime = 0.0f;
  bs.shape = qv::EmitterShape::Sphere;
  bs.shapeRadius = 0.45f * height;
  // This emitter is a child and follows the creature, but world space lets bubbles already
  // released drift on their own.
  qv::GameObject& bubbles = s.create("Burbujas", p.root);
  bubbles.transform().setLocalPosition({0, 0.5f * height, 0});
  auto& be = bubbles.add<qv::ParticleEmitter>(bs);
  be.setSharedMaterial(spriteMaterial("Burbujas", artService(s.engine()).bubble));
  be.setSortingOrder(11);
  c.Burbujas = qv::Ref<qv::ParticleEmitter>(&be);
  return c;
}

animabixojuego& buildDisplayCreature(qv::Scene& s, std::string_view name, glm::vec3 position, float height) {
  const CreatureArt& art = creatureArt(s);
  // Built at a y scale of 4, as the breathing expects.
  CreatureParts p = buildCreatureModel(s, std::string(name), nullptr, height / 4.0f);
  p.root->transform().setPosition(position);
  p.root->transform().setLocalScale(glm::vec3(4.0f));
  auto& c = p.root->add<animabixojuego>();
  c.ParpadoDer = qv::ObjectRef(p.lidR);
  c.ParpadoIzq = qv::ObjectRef(p.lidL);
  c.Malla = p.mesh->get<qv::MeshRenderer>();
  // The irises are the one part buildCreatureModel does not check, so a missing one leaves a null
  // here instead of an exception.
  c.MatOjoDer = p.root->transform().find("Cuerpo/Modelo/OjoDer/OjoDerIris") ?
      p.root->transform().find("Cuerpo/Modelo/OjoDer/OjoDerIris")->gameObject().get<qv::MeshRenderer>() : nullptr;
  c.MatOjoIzq = p.root->transform().find("Cuerpo/Modelo/OjoIzq/OjoIzqIris") ?
      p.root->transform().find("Cuerpo/Modelo/OjoIzq/OjoIzqIris")->gameObject().get<qv::MeshRenderer>() : nullptr;
  c.MatPiel = nullptr;
  c.Aspectos = art.shapes;
  c.Pieles = art.skins;
  c.Bocas = art.mouths;
  return c;
}

}  // namespace game
