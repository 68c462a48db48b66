// The store keys of the kitchen and the bedroom: the seven foods' stocks, the needs they change, the coins and
// the music setting they read, and the dragon companion the bedroom shows.
#pragma once
#include <array>

#include "game/room/room_keys.h"
#include "game/state/store_keys.h"

namespace game::keys {

// Each food's stock is kept under the name of its object on the kitchen's tray.
inline constexpr StoreKey kLeche{"Leche", KeyKind::Int};
inline constexpr StoreKey kGalletas{"Galletas", KeyKind::Int};
inline constexpr StoreKey kCrema{"Crema", KeyKind::Int};
inline constexpr StoreKey kDonuts{"Donuts", KeyKind::Int};
inline constexpr StoreKey kCake{"Cake", KeyKind::Int};
inline constexpr StoreKey kSandwich{"Sandwich", KeyKind::Int};
inline constexpr StoreKey kBurguer{"Burguer", KeyKind::Int};
// 0 not owned, 1 owned and put away, 3 placed.
inline constexpr StoreKey kDragon{"dragon", KeyKind::Int};

inline constexpr std::array kCareKeys{kLeche, kGalletas, kCrema,  kDonuts,  kCake,  kSandwich, kBurguer,
                                      kEstado, kComida,  kSuenio, kPuntos, kMusica, kDragon};

}  // namespace game::keys
