// The store keys of the memory game.
#pragma once
#include <array>

#include "game/state/store_keys.h"

namespace game::keys {

inline constexpr StoreKey kNivel{"Nivel", KeyKind::Int};  // boards won: the level shown, 1 when absent

// Read and written by the memory game too: kPuntos (paid on a win) and kMusica (its music), from the title's table.
inline constexpr std::array kPairsKeys{kNivel, kPuntos, kMusica};

}  // namespace game::keys
