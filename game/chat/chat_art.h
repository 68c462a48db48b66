// The chat screen's textures: their names, as the GUI draws them, and the pictures, painted by code.
#pragma once
#include <memory>
#include <string_view>
#include <vector>

namespace qv {
class Texture;
}

namespace game {

class ChatArt {
 public:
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

  // Every texture above, painted: soft lavender and pink backgrounds, a white bubble, round faces.
  static std::vector<std::shared_ptr<qv::Texture>> paint();
};

}  // namespace game
