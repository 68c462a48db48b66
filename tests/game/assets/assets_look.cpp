// Renders the heroine stage with the headless raster into PNG files, to look at her without a window:
//   assets_look OUTPUT_DIR
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/render/render_system.h"
#include "tests/game/assets/heroine_stage.h"
#include "tests/support/test_world.h"

namespace {

// Draws a fixed table of pictures of the heroine and saves each as a PNG. The program walks the
// table and hands each entry to `take`, which builds a world of its own, loads the stage, sets
// hair and animation, lets time run, then draws one frame and reads it back. Nothing carries over
// from one shot to the next, so the order of the table is free.
struct Shot {
  std::string file;
  game::test::StageSettings stage;
  int hairStyle = 1;
  std::string state;        // base state to play ("" keeps the start)
  std::string face;         // face state at full weight ("" none)
  float seconds = 0.5f;
};

void take(const Shot& shot, const std::filesystem::path& dir) {
  qv::test::TestWorld w;
  auto& render = w.engine.addSystem(std::make_unique<qv::RenderSystem>(w.engine));
  qv::AnimationSystem::install(w.engine);
  qv::GameObject* her = nullptr;
  w.load("look", [&](qv::Scene& s) { her = &game::test::buildHeroineStage(s, shot.stage); });
  game::test::showHairStyle(*her, shot.hairStyle);
  auto* anim = her->get<qv::Animator>();
  w.step(1);
  if (!shot.state.empty()) anim->play(shot.state, 0, 0.0f);
  if (!shot.face.empty()) {
    // The face layer starts at weight zero, so without this the face clip would play and not show.
    anim->setLayerWeight(1, 1.0f);
    anim->play(shot.face, 1, 0.0f);
  }
  w.run(shot.seconds);
  render.drawFrame();
  qv::Image img = render.readPixels({0, 0, 1280, 720});
  std::string error;
  // A picture that can't be written is reported and the remaining shots still run.
  if (!img.savePng(dir / shot.file, false, &error)) std::fprintf(stderr, "%s: %s\n", shot.file.c_str(), error.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path dir = argc > 1 ? argv[1] : ".";
  std::filesystem::create_directories(dir);
  std::string only = argc > 2 ? argv[2] : "";
  Shot shots[] = {
      {"full.png", {}, 1, "WAIT00", "", 1.0f},
      {"face.png", {{}, 0, true}, 1, "WAIT00", "", 1.0f},
      {"face_laugh.png", {{1, 2, 2, 0, true}, 0, true}, 1, "WAIT00", "laugh@nirelle", 1.0f},
      {"face_angry.png", {{}, 0, true}, 1, "WAIT00", "angry@nirelle", 1.0f},
      {"face_surprised.png", {{}, 0, true}, 1, "WAIT00", "surprised@nirelle", 1.0f},
      {"style0.png", {{3, 3, 2, 1}, 4}, 0, "WAIT00", "", 1.0f},
      {"style2.png", {{5, 1, 1, 2}, 5}, 2, "WAIT00", "", 1.0f},
      {"style3.png", {{6, 4, 0, 3}, 8}, 3, "WAIT00", "", 1.0f},
      {"style4.png", {{1, 6, 2, 4}, 10}, 4, "WAIT02", "", 0.4f},
      {"run.png", {}, 1, "RUN00_F", "", 0.3f},
      {"wave.png", {}, 1, "WAIT03", "", 1.1f},
      {"friends.png", {{}, 5, false, true}, 1, "WAIT02", "", 1.5f},
  };
  // The optional second argument is matched anywhere in the file name: "style" draws style0,
  // style2, style3 and style4, and no argument draws the whole table.
  for (const Shot& s : shots)
    if (only.empty() || s.file.find(only) != std::string::npos) take(s, dir);
  return 0;
}
