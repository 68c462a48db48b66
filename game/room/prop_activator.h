// Shows a model's props: the direct children of its object, on a call from the scene.
#pragma once
#include <string_view>
#include "engine/core/behaviour.h"

namespace game {

class PropActivator : public qv::Behaviour {
 public:
  // The messages it answers.
  struct Msg {
    static constexpr std::string_view ActivateProps = "ActivateProps";
  };

  const qv::MessageTable& messages() const override;
  void ActivateProps();
};

}  // namespace game
