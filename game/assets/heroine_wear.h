// The items the heroine can wear, each a named object on her sockets, all hidden until the room shows what is
// worn: three glasses (Gafas1..3), four hats (Sombrero1..4), the hair ribbon Lazo, the bolero jacket Chaquet,
// the bow Arco on her back, the sword at rest at her hip (Espada) and in her hand (Espada2), the cat ears
// Orejas, the mouth mask Mascara and the bio mask MascaraBio. The skirt Falda is part of her dress.
#pragma once
#include <array>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace game {

struct WearNames {
  static constexpr std::array<std::string_view, 3> kGlasses = {"Gafas1", "Gafas2", "Gafas3"};
  static constexpr std::array<std::string_view, 4> kHats = {"Sombrero1", "Sombrero2", "Sombrero3", "Sombrero4"};
  static constexpr std::array<std::string_view, 9> kSingles = {"Lazo",    "Falda",  "Chaquet", "Arco",      "Espada",
                                                               "Espada2", "Orejas", "Mascara", "MascaraBio"};
};

// Adds every worn item to a built heroine (buildHeroine does it already).
void buildHeroineWear(qv::Scene& scene, qv::GameObject& heroine, bool outlines);

}  // namespace game
