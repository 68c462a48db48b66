// The store keys of the chat: the nick name, the declined invitations and the creature's fields it uploads.
#pragma once
#include <array>

#include "game/state/store_keys.h"

namespace game::keys {

inline constexpr StoreKey kNick{"nombre", KeyKind::Text};  // the chat's nick name (not the title's "Nombre")
inline constexpr StoreKey kInvitacionesRechazadas{"ChatInvitacionesRechazadas", KeyKind::Text};

// The creature, read for its upload.
inline constexpr StoreKey kCriaturaNombre{"Nombre", KeyKind::Text};
inline constexpr StoreKey kNacimiento{"Nacimiento", KeyKind::Int};
inline constexpr StoreKey kColorOjo{"ColorOjo", KeyKind::Text};
inline constexpr StoreKey kColorPiel{"ColorPiel", KeyKind::Text};
inline constexpr StoreKey kSepOjos{"SepOjos", KeyKind::Int};
inline constexpr StoreKey kTamOjos{"TamOjos", KeyKind::Int};
inline constexpr StoreKey kAspecto{"Aspecto", KeyKind::Int};
inline constexpr StoreKey kForma{"Forma", KeyKind::Int};
inline constexpr StoreKey kPiel{"Piel", KeyKind::Int};
inline constexpr StoreKey kBoca{"Boca", KeyKind::Int};
inline constexpr StoreKey kMonedas{"Monedas", KeyKind::Int};
inline constexpr StoreKey kCriaturaFondo{"Fondo", KeyKind::Int};
inline constexpr StoreKey kFondoActual{"FondoActual", KeyKind::Int};
inline constexpr StoreKey kProps{"Props", KeyKind::Int};
inline constexpr StoreKey kPropActual{"PropActual", KeyKind::Int};
inline constexpr StoreKey kFaceBookId{"FaceBookId", KeyKind::Text};

// The chat gives a first-time player their starting coins: kPuntos, from the title's table.
inline constexpr std::array kChatKeys{kNick,     kInvitacionesRechazadas, kCriaturaNombre, kNacimiento, kColorOjo,
                                      kColorPiel, kSepOjos, kTamOjos, kAspecto, kForma, kPiel, kBoca, kMonedas,
                                      kCriaturaFondo, kFondoActual, kProps, kPropActual, kFaceBookId, kPuntos};

}  // namespace game::keys
