// The store keys of the jump game.
#pragma once
#include <array>

#include "game/state/store_keys.h"

namespace game::keys {

inline constexpr StoreKey kBestScorePlatforms{"BestScorePlatforms", KeyKind::Int};  // the best height reached

// Also read and written: kPuntos (the coins paid at the end) and kMusica (the music), from the title's table.
inline constexpr std::array kJumpKeys{kBestScorePlatforms, kPuntos, kMusica};

}  // namespace game::keys
