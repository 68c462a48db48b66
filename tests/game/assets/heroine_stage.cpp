// The look-at-her stage: camera at the room's place, a warm key light, a backdrop, a floor and the heroine.
#include "tests/game/assets/heroine_stage.h"

#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/particle_emitter.h"
#include "game/assets/companion_figures.h"
#include "game/assets/heart_particles.h"
#include "game/assets/palette.h"
#include "game/assets/textures.h"

namespace game::test {

namespace {

// Builds the scene the heroine is looked at in and dresses her for it. Camera and light come
// first, then wall and floor unless the plain backdrop is asked for, and last the heroine with her
// optional companions. `wear` and `showHairStyle` work afterwards on the object the builder
// returned: they look up parts below her by name and switch them on or off, so she must be
// complete before they are called.
qv::GameObject& addCast(qv::Scene& s, const StageSettings& settings) {
  HeroineLook look = settings.look;
  look.outlines = settings.meshOutlines;
  qv::GameObject& her = buildHeroine(s, look);
  if (settings.companions) {
    CompanionOptions c;
    c.outlines = settings.meshOutlines;
    buildTotoro(s, c).transform().setPosition({-0.62f, 0.0f, 0.25f});
    buildDragon(s, c).transform().setPosition({0.62f, 0.0f, 0.2f});
    qv::GameObject& cat = buildGatito(s, c);
    cat.transform().setPosition({0.36f, 0.0f, 0.55f});
    cat.transform().setLocalEulerAngles({0.0f, -25.0f, 0.0f});
    qv::GameObject& hearts = buildHearts(s);
    hearts.transform().setPosition({0.05f, 1.05f, 0.35f});
    if (auto* e = hearts.get<qv::ParticleEmitter>()) e->setEmission(true);
  }
  return her;
}

}  // namespace

qv::GameObject& buildHeroineStage(qv::Scene& s, const StageSettings& settings) {
  Textures& t = s.engine().service<Textures>();
  qv::GameObject& cam = s.create("Main Camera");
  cam.setTag(qv::Camera::kMainCameraTag);
  cam.transform().setPosition({0.0f, settings.closeUp ? settings.closeUpHeight : 0.8f, 2.592596f});
  cam.transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});
  auto& camera = cam.add<qv::Camera>();
  // Both views keep the same distance, so height and angle do the framing. From 2.59 away, 35.8
  // degrees spans about 1.67 units: around 0.8 that runs from just under the floor to about 1.64.
  // The close-up's 13.8 degrees spans about 0.63.
  camera.setFieldOfView(settings.closeUp ? 13.8f : 35.8f);
  camera.setClearFlags(qv::CameraClear::SolidColor);
  camera.setBackgroundColor(settings.plain ? Palette::colour("magenta") : Palette::backdrop(settings.background).top);

  qv::GameObject& sun = s.create("Directional Light");
  sun.transform().setPosition({-1.2f, 3.0f, 3.0f});
  sun.transform().lookAt({0.0f, 1.0f, 0.0f});
  auto& light = sun.add<qv::Light>(qv::LightType::Directional);
  light.setColor({1.0f, 0.96f, 0.92f, 1.0f});
  // With the render system's own ambient, a key light of about one shows lit skin in its own colour.
  light.setIntensity(0.95f);

  // Leaves before the wall and floor exist, so with no companions asked for, whatever isn't
  // magenta in the picture belongs to her.
  if (settings.plain) return addCast(s, settings);
  qv::GameObject& wall = s.create("Fondo");
  wall.transform().setPosition({0.0f, 1.3f, -2.2f});
  wall.transform().setLocalScale({7.4f, 3.7f, 1.0f});
  wall.add<qv::MeshRenderer>(qv::primitives::quad(1.0f), unlitMaterial("Fondo", qv::colors::white, t.background(settings.background)));
  // The quad faces -z; turn it to face the camera at +z.
  wall.transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});

  qv::GameObject& floor = s.create("Suelo");
  floor.transform().setLocalScale({0.6f, 1.0f, 0.5f});
  floor.add<qv::MeshRenderer>(qv::primitives::plane(10.0f, 4), toonMaterial("Suelo", qv::colors::white, t.floor(settings.background)));
  return addCast(s, settings);
}

void wear(qv::GameObject& heroine, const std::vector<std::string>& items) {
  // Depth first, a parent before its children, and the first match wins. It is a std::function
  // because the lambda has to call itself. Hidden objects are searched too, which matters as worn
  // items start hidden.
  std::function<qv::GameObject*(qv::GameObject&, std::string_view)> find = [&](qv::GameObject& o, std::string_view n) -> qv::GameObject* {
    if (o.name() == n) return &o;
    for (qv::Transform* c : o.transform().children())
      if (qv::GameObject* g = find(c->gameObject(), n)) return g;
    return nullptr;
  };
  for (const std::string& item : items) {
    bool hide = !item.empty() && item[0] == '-';
    // "Espada" is looked up as it stands and shown; "-Falda" is looked up as "Falda" and hidden. A
    // name that isn't found is skipped without a word.
    if (qv::GameObject* g = find(heroine, hide ? std::string_view(item).substr(1) : std::string_view(item))) g->setActive(!hide);
  }
}

void showHairStyle(qv::GameObject& heroine, int style) {
  auto piece = [&](int i) -> qv::GameObject& {
    return heroine.transform().find("Hips/Spine/Head/" + std::string(HeroineNames::kHairPieces[static_cast<size_t>(i)]))->gameObject();
  };
  auto fringes = [&](bool on) {
    for (auto f : HeroineNames::kFringes) heroine.transform().find("Hips/Spine/Head/" + std::string(f))->gameObject().setActive(on);
  };
  int n = static_cast<int>(HeroineNames::kHairPieces.size());
  auto all = [&](bool on) { for (int i = 0; i < n; ++i) piece(i).setActive(on); };
  // Fringes go on before the choice, so a style that needs them recovers them after style 3 or 4
  // took them away.
  fringes(true);
  // With six pieces, n - 3 is 3. Style 0 leaves piece 3 alone, style 1 leaves 0, 1 and 2, style 2
  // leaves 1, style 3 leaves 4 and style 4 leaves 5. Another number keeps the pieces as they are,
  // with the fringes on.
  switch (style) {
    case 0: all(false); piece(n - 3).setActive(true); piece(4).setActive(false); break;
    case 1: all(true); for (int i : {n - 3, 4, 5}) piece(i).setActive(false); break;
    case 2: all(true); for (int i : {n - 3, 0, 2, 4, 5}) piece(i).setActive(false); break;
    case 3: all(false); piece(4).setActive(true); fringes(false); break;
    case 4: all(false); piece(5).setActive(true); fringes(false); break;
    default: break;
  }
}

}  // namespace game::test
