// The dancer on the dance floor: she starts her routine when the floor opens, and tells the floor's controller
// when the routine reaches its end (her face controller forwards the beats).
#pragma once
#include <string_view>

#include "engine/core/behaviour.h"

namespace game {

class bailarina : public qv::Behaviour {
 public:
  struct Msg {
    static constexpr std::string_view Final = "Final";  // the routine's end event
  };

  const qv::MessageTable& messages() const override;
  void start() override;

  void Final();
};

}  // namespace game
