// Starts a scene's music two seconds after the scene opens, on its own sound source.
#pragma once
#include <string_view>
#include "engine/core/behaviour.h"

namespace game {

class controlmusica : public qv::Behaviour {
 public:
  // The messages it answers.
  struct Msg {
    static constexpr std::string_view PlayMusic = "PlayMusic";
  };

  static constexpr double kDelaySeconds = 2.0;

  const qv::MessageTable& messages() const override;
  void start() override;
  void PlayMusic();
};

}  // namespace game
