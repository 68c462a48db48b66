// Swallows the animation events of a model whose clips fire them where nothing is to happen.
#pragma once
#include <string_view>
#include <string>

#include "engine/core/behaviour.h"

namespace game {

class boxeventos : public qv::Behaviour {
 public:
  // The messages it answers.
  struct Msg {
    static constexpr std::string_view OnCallMusicPlay = "OnCallMusicPlay";
    static constexpr std::string_view onSacaBola = "onSacaBola";
    static constexpr std::string_view NewEvent = "NewEvent";
    static constexpr std::string_view OnCallChangeFace = "OnCallChangeFace";
  };

  const qv::MessageTable& messages() const override;

  void OnCallMusicPlay() {}
  void onSacaBola(int) {}
  void NewEvent(int) {}
  void OnCallChangeFace(const std::string&) {}
};

}  // namespace game
