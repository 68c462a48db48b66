// The sword game's painted textures and synthesised sounds, answered by name under the "sword_" prefix.
#pragma once
#include <array>
#include <string_view>

namespace qv {
class Engine;
}

namespace game {

inline constexpr std::string_view kSwordPrefix = "sword_";

struct SwordArt {
  static constexpr std::string_view kBarra = "sword_barra";  // the pain bar's fill: a warm pink-to-red ribbon
  static constexpr std::string_view kCielo = "sword_cielo";  // the night sky: deep blue to violet, with stars
  static constexpr std::string_view kLuna = "sword_luna";    // the full moon with a soft halo
  static constexpr std::string_view kPalanca = "sword_palanca";  // the on-screen stick's pad
  static constexpr std::string_view kPomo = "sword_pomo";        // the stick's knob
  static constexpr std::array<std::string_view, 5> kNames = {kBarra, kCielo, kLuna, kPalanca, kPomo};
};

struct SwordSounds {
  static constexpr std::string_view kCogeEspada = "sword_coge";   // a bright rising sparkle: the sword is hers
  static constexpr std::string_view kQueja = "sword_queja";       // a short "ow!" squeak
  static constexpr std::string_view kGolpe = "sword_golpe";       // wood knocked: the sword on a coffin
  static constexpr std::string_view kAtaque = "sword_ataque";     // a boing: a zombie takes a hit
  static constexpr std::string_view kMuere = "sword_muere";       // a falling slide-whistle: a zombie floats off
  static constexpr std::string_view kSwing = "sword_swing";       // a swish
  static constexpr std::string_view kMusica = "sword_musica";     // a spooky-silly looping march
  static constexpr std::array<std::string_view, 7> kNames = {kCogeEspada, kQueja, kGolpe, kAtaque, kMuere, kSwing, kMusica};
};

void registerSwordLibrary(qv::Engine& engine);

}  // namespace game
