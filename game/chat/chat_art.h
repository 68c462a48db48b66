// The names of the chat screen's textures, as the GUI draws them.
#pragma once
#include <string_view>

namespace game {

struct ChatArt {
  static constexpr std::string_view kFondomenu = "chat_fondomenu";          // message column
  static constexpr std::string_view kFondomenunicks = "chat_fondomenunicks";  // player column, input strip
  static constexpr std::string_view kCabecera = "chat_cabecera";            // header band
  static constexpr std::string_view kFondoicon = "chat_fondoicon";          // one message bubble
  static constexpr std::string_view kFeliz = "chat_emoticono_feliz";
  static constexpr std::string_view kTriste = "chat_emoticono_triste";
  static constexpr std::string_view kSorpresa = "chat_emoticono_sorpresa";
  static constexpr std::string_view kAvatarOtros = "chat_avatar_otros";
  static constexpr std::string_view kAvatarPropio = "chat_avatar_propio";
  static constexpr std::string_view kIconoManda = "chat_icono_manda";
};

}  // namespace game
