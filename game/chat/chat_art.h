// The chat screen's textures: their names, as the GUI draws them, and the pictures, painted by code.
#pragma once
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/image.h"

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

  static constexpr std::array<std::string_view, 10> kNames{
      kFondomenu, kFondomenunicks, kCabecera, kFondoicon, kFeliz, kTriste, kSorpresa, kAvatarOtros, kAvatarPropio,
      kIconoManda};

  // The picture under one of the names above (an empty image for any other name): soft lavender and pink
  // backgrounds, a white bubble, round faces. Deterministic, so a texture library can paint it on demand.
  static qv::Image paint(std::string_view name);
  // Every one of them as a texture.
  static std::vector<std::shared_ptr<qv::Texture>> textures();
};

}  // namespace game
