// The dance floor's pictures and sounds, painted and synthesised on demand under the prefix "baile/".
#pragma once
#include <array>
#include <optional>
#include <string_view>

#include "engine/render/image.h"

namespace qv {
class Engine;
}

namespace game::musical_art {

inline constexpr std::string_view kPrefix = "baile/";

// The beat buttons' pictures: a round badge each, told apart by colour and by the white sign on it.
inline constexpr std::string_view kNota = "baile/nota";
inline constexpr std::string_view kEstrella = "baile/estrella";
inline constexpr std::string_view kCorazon = "baile/corazon";
inline constexpr std::string_view kGema = "baile/gema";
inline constexpr std::array<std::string_view, 4> kBadges = {kNota, kEstrella, kCorazon, kGema};
inline constexpr std::string_view kAnillo = "baile/anillo";  // a white ring: the button's closing time window
inline constexpr std::string_view kSuelo = "baile/suelo";    // the dance floor's glowing tiles
inline constexpr std::string_view kTelon = "baile/telon";    // the curtain's folds

// Sounds.
inline constexpr std::string_view kAcierto = "baile/acierto";  // a bright blip: a hit
inline constexpr std::string_view kFallo = "baile/fallo";      // a soft falling buzz: a miss
inline constexpr std::string_view kMonedas = "baile/monedas";  // a jingle: the coins paid at the end
inline constexpr std::string_view kMusica = "baile/musica";    // the dance's music: 120 beats a minute, 8 s a loop

// A picture of the list above; nothing for any other name.
std::optional<qv::Image> paint(std::string_view name);
// Registers the painter and the sound maker with the engine's libraries.
void registerLibrary(qv::Engine& engine);

}  // namespace game::musical_art
