// The store keys of the companion creature: its needs, its life clock and its genome.
#pragma once
#include <array>

#include "game/state/store_keys.h"

namespace game::keys {

// Needs shared with the heroine: "Estado" (mood), "Suenio" (sleep), "Comida" (food), in the room's table.
inline constexpr StoreKey kCriaturaEstado{"Estado", KeyKind::Int};
inline constexpr StoreKey kCriaturaSuenio{"Suenio", KeyKind::Int};
inline constexpr StoreKey kCriaturaComida{"Comida", KeyKind::Int};
inline constexpr StoreKey kSuciedad{"Suciedad", KeyKind::Int};  // cleanliness: 100 freshly bathed, 0 filthy
inline constexpr StoreKey kEnfermo{"Enfermo", KeyKind::Int};    // sickness: 100 is sick
// The life clock: birth in whole seconds since 1970-01-01 UTC, and the age in days at the last start-up.
inline constexpr StoreKey kNacimientoCriatura{"Nacimiento", KeyKind::Int};
inline constexpr StoreKey kDiasVida{"DiasVida", KeyKind::Int};
// The genome: two colours in text form and six whole genes, stored once when the creature is born.
inline constexpr StoreKey kGenColorOjo{"ColorOjo", KeyKind::Text};
inline constexpr StoreKey kGenColorPiel{"ColorPiel", KeyKind::Text};
inline constexpr StoreKey kGenSepOjos{"SepOjos", KeyKind::Int};
inline constexpr StoreKey kGenTamOjos{"TamOjos", KeyKind::Int};
inline constexpr StoreKey kGenAspecto{"Aspecto", KeyKind::Int};
inline constexpr StoreKey kGenForma{"Forma", KeyKind::Int};
inline constexpr StoreKey kGenPiel{"Piel", KeyKind::Int};
inline constexpr StoreKey kGenBoca{"Boca", KeyKind::Int};
inline constexpr StoreKey kGenNombre{"Nombre", KeyKind::Text};  // the player's name is the creature's

inline constexpr std::array kCreatureKeys{kCriaturaEstado, kCriaturaSuenio, kCriaturaComida, kSuciedad, kEnfermo,
                                          kNacimientoCriatura, kDiasVida, kGenColorOjo, kGenColorPiel, kGenSepOjos,
                                          kGenTamOjos, kGenAspecto, kGenForma, kGenPiel, kGenBoca, kGenNombre};

}  // namespace game::keys
