// Shows a model's props: the direct children of its object, on a call from the scene.
#pragma once
#include "engine/core/behaviour.h"

namespace game {

class PropActivator : public qv::Behaviour {
 public:
  const qv::MessageTable& messages() const override;
  void ActivateProps();
};

}  // namespace game
