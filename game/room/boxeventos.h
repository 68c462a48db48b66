// Swallows the animation events of a model whose clips fire them where nothing is to happen.
#pragma once
#include <string>

#include "engine/core/behaviour.h"

namespace game {

class boxeventos : public qv::Behaviour {
 public:
  const qv::MessageTable& messages() const override;

  void OnCallMusicPlay() {}
  void onSacaBola(int) {}
  void NewEvent(int) {}
  void OnCallChangeFace(const std::string&) {}
};

}  // namespace game
