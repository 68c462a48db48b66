// The items the heroine can wear, each a named object on her sockets, all hidden until the room shows what is
// worn: three glasses (Gafas1..3), four hats (Sombrero1..4), the hair ribbon Lazo, the bolero jacket Chaquet,
// the bow Arco on her back, the sword at rest at her hip (Espada) and in her hand (Espada2), the cat ears
// Orejas, the mouth mask Mascara and the bio mask MascaraBio. The skirt Falda is part of her dress.
#pragma once
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace game {

struct WearNames {
  static constexpr std::array<std::string_view, 3> kGlasses = {"Gafas1", "Gafas2", "Gafas3"};
  static constexpr std::array<std::string_view, 4> kHats = {"Sombrero1", "Sombrero2", "Sombrero3", "Sombrero4"};
  static constexpr std::array<std::string_view, 9> kSingles = {"Lazo",    "Falda",  "Chaquet", "Arco",      "Espada",
                                                               "Espada2", "Orejas", "Mascara", "MascaraBio"};
};

// Each worn item and the socket it hangs on.
const std::vector<std::pair<std::string_view, std::string_view>>& wornItemSockets();
// Hangs the model's worn items under their sockets and hides them (buildHeroine does it already).
void hangHeroineWear(qv::GameObject& heroine);

}  // namespace game
