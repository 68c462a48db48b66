// Every scene's name, one constant each. Ways out of a scene name their destination with these, never with a
// literal, so a misspelt destination does not compile and a renamed scene changes in one place.
#pragma once
#include <string_view>

namespace game::scenes {

inline constexpr std::string_view kIntro = "intro";              // the title, opened at launch
inline constexpr std::string_view kActionCheck = "ActionCheck";  // the room, the hub
inline constexpr std::string_view kCocina = "cocina";            // the kitchen
inline constexpr std::string_view kHabitacion = "habitacion";    // the bedroom
inline constexpr std::string_view kRealidad = "realidad";        // the camera view
inline constexpr std::string_view kJuegoparejas = "juegoparejas";  // the memory game
inline constexpr std::string_view kJumpgame = "Jumpgame";
inline constexpr std::string_view kLocomotion = "Locomotion";    // the sword game
inline constexpr std::string_view kMusical = "musical";          // the rhythm game
inline constexpr std::string_view kConectatres = "conectatres";  // the match-three
inline constexpr std::string_view kChatmain = "chatmain";        // the chat

// Five scenes go back to the room by its place in the list, so "intro" stays first and the room second.
inline constexpr int kIntroIndex = 0;
inline constexpr int kRoomIndex = 1;

}  // namespace game::scenes
