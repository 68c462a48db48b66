// The store keys of the room: the heroine's needs and looks.
#pragma once
#include <array>

#include "game/state/store_keys.h"

namespace game::keys {

inline constexpr StoreKey kPelo{"Pelo", KeyKind::Int};                    // hair colour
inline constexpr StoreKey kOjos{"Ojos", KeyKind::Int};                    // eye colour
inline constexpr StoreKey kFondo{"Fondo", KeyKind::Int};                  // the room's background
inline constexpr StoreKey kTipoPeloCorto{"TipoPeloCorto", KeyKind::Int};  // hair style
inline constexpr StoreKey kEstado{"Estado", KeyKind::Int};                // mood
inline constexpr StoreKey kSuenio{"Suenio", KeyKind::Int};                // sleep
inline constexpr StoreKey kComida{"Comida", KeyKind::Int};                // food

// Read by the room too: kPuntos (the coin label) and kMusica (the room's music), from the title's table.
inline constexpr std::array kRoomKeys{kPelo, kOjos, kFondo, kTipoPeloCorto, kEstado, kSuenio, kComida, kPuntos, kMusica};

}  // namespace game::keys
