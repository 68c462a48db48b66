// The chat's pictures and sounds join the engine's libraries under the prefix "chat_": the GUI asks for its
// backgrounds, bubbles and faces by name, and the scene builder for its two beeps.
#pragma once
#include <string_view>

namespace qv {
class Engine;
}

namespace game {

inline constexpr std::string_view kChatPrefix = "chat_";
inline constexpr std::string_view kChatBeep = "chat_beep";       // a message sent
inline constexpr std::string_view kChatBeepRx = "chat_beep_rx";  // a message came in

void registerChatLibrary(qv::Engine& engine);

}  // namespace game
