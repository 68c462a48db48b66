// The store keys the title reads and writes, and the shape every subsystem's key table takes.
//
// Each subsystem lists its keys in one table of its own (game/room/room_keys.h, game/chat/chat_keys.h...); code
// reads and writes a key through its constant, never through a literal. A key two subsystems share is listed by
// both with the same kind: a test holds every table against the others.
#pragma once
#include <array>
#include <string_view>

namespace game {

enum class KeyKind { Int, Float, Text };

struct StoreKey {
  std::string_view name;
  KeyKind kind;
  constexpr operator std::string_view() const { return name; }  // NOLINT: a key is used where a name is asked
};

namespace keys {

inline constexpr StoreKey kNombre{"Nombre", KeyKind::Text};  // the player's name, typed on the title
inline constexpr StoreKey kSonido{"Sonido", KeyKind::Int};   // 1: the clicks play
inline constexpr StoreKey kMusica{"Musica", KeyKind::Int};   // 1: the music plays
inline constexpr StoreKey kPuntos{"puntos", KeyKind::Int};   // the coins

inline constexpr std::array kStateKeys{kNombre, kSonido, kMusica, kPuntos};

}  // namespace keys
}  // namespace game
