// Activates the direct children only: props nested deeper keep the state their own parent gives them.
#include "game/room/prop_activator.h"

#include <vector>

#include "engine/core/transform.h"

namespace game {

const qv::MessageTable& PropActivator::messages() const {
  static const auto table = qv::MessageTable::make<PropActivator>({
      {Msg::ActivateProps, &PropActivator::ActivateProps},
  });
  return table;
}

void PropActivator::ActivateProps() {
  std::vector<qv::Transform*> children = gameObject().transform().children();  // a copy: activation may add parts
  for (qv::Transform* c : children) c->gameObject().setActive(true);
}

}  // namespace game
