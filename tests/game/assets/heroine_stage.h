// A small stage to look at the heroine: the room's camera and light, a background and a floor, and her.
#pragma once
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/assets/heroine_model.h"

namespace game::test {

struct StageSettings {
  HeroineLook look;
  int background = 0;
  bool closeUp = false;     // the camera raised to her face with the narrow field of view
  bool companions = false;  // the three companions beside her, and the hearts
  bool meshOutlines = true;  // outline shells for the headless raster (the window draws its own)
  bool plain = false;        // no wall or floor: a flat magenta backdrop, for probing her outline
  float closeUpHeight = 1.33f;  // where the close-up looks from (her face; 0.62 frames her hands)
};

// Builds the stage and returns the heroine.
qv::GameObject& buildHeroineStage(qv::Scene& scene, const StageSettings& settings);
// Shows the named worn items (and hides the skirt when "-Falda" is listed).
void wear(qv::GameObject& heroine, const std::vector<std::string>& items);
// Shows the hair pieces and fringes of a style the way the room's hair-style table does (test helper).
void showHairStyle(qv::GameObject& heroine, int style);

}  // namespace game::test
