// The memory game's pictures and sounds, under the prefix "pairs/": ten card faces that differ in shape first
// and in colour second (so no face depends on telling two colours apart), the card back, the score box, and the
// tap, miss, pair, win and coins sounds.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/image.h"

namespace qv {
class Engine;
}

namespace game::pairs_art {

inline constexpr std::string_view kPrefix = "pairs/";
inline constexpr int kFaces = 10;
// The faces, by shape: circle, square, triangle, star, heart, diamond, cross, moon, hourglass, flower.
inline constexpr std::array<std::string_view, kFaces> kFaceNames = {
    "pairs/cara_circulo", "pairs/cara_cuadrado", "pairs/cara_triangulo", "pairs/cara_estrella", "pairs/cara_corazon",
    "pairs/cara_rombo",   "pairs/cara_cruz",     "pairs/cara_luna",      "pairs/cara_reloj",    "pairs/cara_flor"};
inline constexpr std::string_view kBack = "pairs/dorso";
inline constexpr std::string_view kScoreBox = "pairs/marcador";
// The score box's fill inside its golden edge: a deep plum, mostly opaque, that the HUD's and the end screen's
// texts are drawn on wherever they stand over the garden.
inline constexpr glm::vec4 kScoreBoxFill{0.22f, 0.15f, 0.30f, 0.82f};
inline constexpr std::string_view kTable = "pairs/mantel";  // the cloth the cards lie on

inline constexpr std::string_view kTap = "pairs/pulsa";      // a first card turned
inline constexpr std::string_view kMiss = "pairs/error";     // two cards that differ
inline constexpr std::string_view kPair = "pairs/pareja";    // a pair found
inline constexpr std::string_view kWin = "pairs/ganada";     // the table cleared
inline constexpr std::string_view kCoins = "pairs/monedas";  // the coins counted onto the end screen

// Card pictures are taller than wide, as the cards are.
inline constexpr int kCardWidth = 160, kCardHeight = 208;

// The picture under `name`, when it is one of the game's.
bool paints(std::string_view name);
qv::Image paint(std::string_view name);

// Registers the painter and the sound maker of the prefix with the engine's libraries.
void registerPairsLibrary(qv::Engine& engine);

}  // namespace game::pairs_art
