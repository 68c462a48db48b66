// The room's two special settings, the whole sets that backgrounds 11 and 12 put in place of the ordinary
// room: "PaisajeBosque", a forest glade (trees, toadstools, bushes and fireflies before the painted forest),
// and "PaisajeEstrellas", a moon-viewing terrace at night (a railing, glowing lanterns, hanging stars and
// twinkles before the painted starry sky). Each stands where the room does, with its own backdrop, its own
// floor and a floor collider (the companions stand on it), and is built hidden.
#pragma once
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace game {

struct RoomSettingNames {
  static constexpr const char* kForest = "PaisajeBosque";
  static constexpr const char* kStarlight = "PaisajeEstrellas";
  // The backgrounds whose painted textures these sets show far behind.
  static constexpr int kForestBackground = 11;
  static constexpr int kStarlightBackground = 12;
};

qv::GameObject& buildForestSetting(qv::Scene& scene);
qv::GameObject& buildStarlightSetting(qv::Scene& scene);

}  // namespace game
