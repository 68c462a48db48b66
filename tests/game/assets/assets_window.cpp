// The heroine stage as a runnable app, in a window or headless, for screenshots of her by script:
//   assets_window [--headless] --script FILE     scenes: stage-full, stage-face, stage-friends, stage-style0..4,
//                                                stage-laugh, stage-angry, stage-surprised, stage-bg11, stage-bg12,
//                                                stage-wear-a..d, stage-wear-back, and each style turned away
//                                                (stage-back0..4), in profile (stage-side0..4, stage-otherside0..4)
//                                                and in close-up profile (stage-sideface0..4), and her hands
//                                                up close (stage-hands, stage-hands-back, stage-hands-wave); every
//                                                state of her base layer from the front and behind
//                                                (stage-pose-STATE, stage-poseback-STATE, in the short cut); the
//                                                creature up close in each body shape, clean, dirty and sick,
//                                                turned and from behind (creature-SHAPE-STATE[-side|-back])
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/launcher.h"
#include "game/assets/heroine_parts.h"
#include "game/creature/creature_model.h"
#include "tests/game/assets/heroine_stage.h"

namespace {

struct StageScene {
  std::string name;
  game::test::StageSettings stage;
  int hairStyle = 1;
  std::string state, face;
  std::vector<std::string> wear;
  float turn = 0.0f;  // degrees about her up axis (180: her back to the camera)
};

std::vector<StageScene> stageScenes() {
  using game::HeroineLook;
  auto stage = [](HeroineLook look, int background, bool closeUp = false, bool friends = false) {
    game::test::StageSettings s;
    s.look = look;
    s.background = background;
    s.closeUp = closeUp;
    s.companions = friends;
    s.meshOutlines = false;
    return s;
  };
  return {
      {"stage-full", stage({}, 0), 1, "WAIT00", "", {}},
      {"stage-face", stage({}, 0, true), 1, "WAIT00", "", {}},
      {"stage-friends", stage({}, 5, false, true), 1, "WAIT02", "", {}},
      {"stage-laugh", stage({1, 2, 2, 0}, 0, true), 1, "WAIT00", "laugh@nirelle", {}},
      {"stage-angry", stage({}, 0, true), 1, "WAIT00", "angry@nirelle", {}},
      {"stage-surprised", stage({}, 0, true), 1, "WAIT00", "surprised@nirelle", {}},
      {"stage-style0", stage({3, 3, 2, 1}, 4), 0, "WAIT00", "", {}},
      {"stage-style1", stage({4, 1, 1, 3}, 6), 1, "WAIT01", "", {}},
      {"stage-style2", stage({5, 1, 1, 2}, 5), 2, "WAIT00", "", {}},
      {"stage-style3", stage({6, 4, 0, 3}, 8), 3, "WAIT00", "", {}},
      {"stage-style4", stage({1, 6, 2, 4}, 10), 4, "WAIT02", "", {}},
      {"stage-bg11", stage({2, 3, 2, 0}, 11), 1, "POSE03", "", {}},
      {"stage-bg12", stage({7, 7, 2, 4}, 12), 1, "POSE01", "", {}},
      {"stage-wear-a", stage({}, 1), 1, "WAIT00", "", {"Gafas1", "Sombrero1", "Chaquet", "Espada"}},
      {"stage-wear-b", stage({1, 2, 2, 2}, 3), 0, "POSE05", "", {"Gafas2", "Sombrero2", "Lazo", "Espada2", "Mascara"}},
      {"stage-wear-c", stage({5, 5, 1, 1}, 7), 2, "WAIT00", "", {"Gafas3", "Sombrero3", "Arco", "MascaraBio", "-Falda"}},
      {"stage-wear-d", stage({4, 3, 2, 4}, 9), 4, "WAIT00", "", {"Sombrero4", "Orejas"}},
      {"stage-wear-back", stage({}, 1), 1, "WAIT00", "", {"Espada", "Arco", "Lazo", "Orejas"}, 150.0f},
  };
}

// Every hair style from behind and from either side, and its face in profile.
std::vector<StageScene> turnedScenes() {
  std::vector<StageScene> out;
  for (int style = 0; style < 5; ++style) {
    game::test::StageSettings s;
    s.meshOutlines = false;
    std::string n = std::to_string(style);
    out.push_back({"stage-back" + n, s, style, "WAIT00", "", {}, 180.0f});
    out.push_back({"stage-side" + n, s, style, "WAIT00", "", {}, 90.0f});
    out.push_back({"stage-otherside" + n, s, style, "WAIT00", "", {}, -90.0f});
    s.closeUp = true;
    out.push_back({"stage-sideface" + n, s, style, "WAIT00", "", {}, 60.0f});
  }
  // Her hands up close: at rest, waving, and from behind.
  game::test::StageSettings hands;
  hands.meshOutlines = false;
  hands.closeUp = true;
  hands.closeUpHeight = 0.62f;
  out.push_back({"stage-hands", hands, 1, "WAIT00", "", {}, 0.0f});
  out.push_back({"stage-hands-back", hands, 1, "WAIT00", "", {}, 180.0f});
  hands.closeUpHeight = 0.95f;
  out.push_back({"stage-hands-wave", hands, 1, "WAIT03", "", {}, 0.0f});
  game::test::StageSettings full;
  full.meshOutlines = false;
  auto controller = game::buildHeroineController();
  for (const qv::AnimatorState& state : controller->layer(0).states()) {
    out.push_back({"stage-pose-" + state.name, full, 0, state.name, "", {}, 0.0f});
    out.push_back({"stage-poseback-" + state.name, full, 0, state.name, "", {}, 180.0f});
  }
  return out;
}

// The creature alone, filling the view: body shape 0..2 wearing the clean, dirty or sick overlay, turned.
void creatureStage(qv::Scene& s, int shape, int state, float turn) {
  qv::GameObject& cam = s.create("Main Camera");
  cam.setTag(qv::Camera::kMainCameraTag);
  cam.transform().setPosition({0.0f, 0.36f, 2.0f});
  cam.transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});
  auto& camera = cam.add<qv::Camera>();
  camera.setFieldOfView(28.0f);
  camera.setClearFlags(qv::CameraClear::SolidColor);
  camera.setBackgroundColor({1.0f, 0.88f, 0.92f, 1.0f});
  qv::GameObject& sun = s.create("Directional Light");
  sun.transform().setPosition({-1.2f, 3.0f, 3.0f});
  sun.transform().lookAt({0.0f, 0.3f, 0.0f});
  auto& light = sun.add<qv::Light>(qv::LightType::Directional);
  light.setColor({1.0f, 0.96f, 0.92f, 1.0f});
  light.setIntensity(0.95f);
  game::CreatureParts p = game::buildCreatureModel(s, "criatura", nullptr, 0.6f);
  p.root->transform().setLocalEulerAngles({0.0f, turn, 0.0f});
  const game::CreatureArt& art = game::creatureArt(s);
  auto* body = p.mesh->get<qv::MeshRenderer>();
  body->setSharedMesh(art.shapes[static_cast<size_t>(shape)]);
  const std::shared_ptr<qv::Texture>* overlays[] = {&art.clean, &art.dirty, &art.sick};
  body->sharedMaterial(1)->setMainTexture(*overlays[state]);
}

void registerStages(qv::Engine& engine) {
  const char* states[] = {"clean", "dirty", "sick"};
  for (int shape = 0; shape < 3; ++shape)
    for (int state = 0; state < 3; ++state)
      for (auto [suffix, turn] : {std::pair{"", 0.0f}, {"-side", 70.0f}, {"-back", 180.0f}}) {
        std::string name = "creature-" + std::to_string(shape) + "-" + states[state] + suffix;
        engine.registerScene(name, [shape, state, turn = turn](qv::Scene& s) { creatureStage(s, shape, state, turn); });
      }
  std::vector<StageScene> scenes = stageScenes();
  for (StageScene& sc : turnedScenes()) scenes.push_back(std::move(sc));
  for (const StageScene& sc : scenes)
    engine.registerScene(sc.name, [sc](qv::Scene& s) {
      qv::GameObject& her = game::test::buildHeroineStage(s, sc.stage);
      game::test::showHairStyle(her, sc.hairStyle);
      game::test::wear(her, sc.wear);
      if (sc.turn != 0.0f) her.transform().setLocalEulerAngles({0.0f, sc.turn, 0.0f});
      auto* anim = her.get<qv::Animator>();
      if (!sc.state.empty()) anim->play(sc.state, 0, 0.0f);
      if (!sc.face.empty()) {
        anim->setLayerWeight(1, 1.0f);
        anim->play(sc.face, 1, 0.0f);
      }
    });
}

}  // namespace

int main(int argc, char** argv) {
  qv::LaunchConfig config;
  config.appName = "assets_window";
  config.description = "The heroine on a small stage, to look at her";
  config.firstScene = "stage-full";
  config.registerScenes = registerStages;
  return qv::launch(argc, argv, config);
}
