// The game's UI palette: every colour a scene builder paints its panels, buttons and texts with, by name.
// The warm pastel theme of the panels and texts is `Palette::ui()`; these are the named colours beside it.
#pragma once
#include <glm/glm.hpp>

#include "game/assets/palette.h"

namespace game::theme {

// The pastel theme of the menus and panels (panel, button, text, accent...).
inline const UiTheme& ui() { return Palette::ui(); }

// Buttons and badges.
inline constexpr glm::vec4 kLilac{0.70f, 0.60f, 0.92f, 1.0f};
inline constexpr glm::vec4 kLilacDeep{0.62f, 0.52f, 0.90f, 1.0f};
inline constexpr glm::vec4 kSky{0.52f, 0.72f, 0.96f, 1.0f};
inline constexpr glm::vec4 kPeach{0.98f, 0.68f, 0.50f, 1.0f};
inline constexpr glm::vec4 kRose{0.96f, 0.55f, 0.68f, 1.0f};
inline constexpr glm::vec4 kMint{0.45f, 0.80f, 0.70f, 1.0f};
inline constexpr glm::vec4 kMintDeep{0.36f, 0.78f, 0.62f, 1.0f};
inline constexpr glm::vec4 kSun{0.98f, 0.74f, 0.36f, 1.0f};
inline constexpr glm::vec4 kBerry{0.86f, 0.36f, 0.50f, 1.0f};
inline constexpr glm::vec4 kPink{0.96f, 0.45f, 0.66f, 1.0f};
inline constexpr glm::vec4 kGold{1.0f, 0.80f, 0.30f, 1.0f};
inline constexpr glm::vec4 kViolet{0.58f, 0.42f, 0.86f, 1.0f};       // the chat's buttons
inline constexpr glm::vec4 kVioletHover{0.68f, 0.54f, 0.93f, 1.0f};
inline constexpr glm::vec4 kVioletDown{0.45f, 0.31f, 0.72f, 1.0f};
inline constexpr glm::vec4 kRosePale{0.93f, 0.62f, 0.76f, 1.0f};     // a secondary (decline) button
inline constexpr glm::vec4 kRecording{0.90f, 0.20f, 0.28f, 1.0f};    // the recording dot and its text
inline constexpr glm::vec4 kRing{0.93f, 0.25f, 0.33f, 0.9f};         // a status button's warning ring

// Texts.
inline constexpr glm::vec4 kInk{0.16f, 0.13f, 0.24f, 1.0f};          // dark plum text on light panels
inline constexpr glm::vec4 kPlum{0.33f, 0.17f, 0.30f, 1.0f};         // the match-three's text
inline constexpr glm::vec4 kInkSoft{0.52f, 0.36f, 0.50f, 1.0f};      // the title's subtitle

// Panels, backdrops and veils.
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};           // an input field
inline constexpr glm::vec4 kPill{1.0f, 1.0f, 1.0f, 0.88f};           // the room's name and coin pills
inline constexpr glm::vec4 kPillBright{1.0f, 1.0f, 1.0f, 0.9f};      // the recording pill
inline constexpr glm::vec4 kLavenderPanel{0.99f, 0.96f, 1.0f, 0.97f};  // the chat's cards
inline constexpr glm::vec4 kCard{1.0f, 0.97f, 0.99f, 0.94f};         // the match-three's cards
inline constexpr glm::vec4 kCheckOff{0.90f, 0.84f, 0.90f, 1.0f};     // an unticked box
inline constexpr glm::vec4 kBlush{1.0f, 0.87f, 0.91f, 1.0f};         // the title's backdrop
inline constexpr glm::vec4 kHaze{1.0f, 0.94f, 0.88f, 1.0f};          // its warm lower band
inline constexpr glm::vec4 kVeil{0.10f, 0.07f, 0.16f, 0.55f};        // behind the chat's loading and invitation
inline constexpr glm::vec4 kWall{0.99f, 0.88f, 0.89f, 1.0f};         // the room
inline constexpr glm::vec4 kFloor{0.93f, 0.80f, 0.68f, 1.0f};

}  // namespace game::theme
