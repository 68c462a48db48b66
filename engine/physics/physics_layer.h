// The physics layer of an object (0-31): ray casts filter by layer mask, and the physics system can keep two
// layers from touching. An object without this component is on layer 0. Ray casts look at the layer of each
// collider's own object; for which layers a rigidbody touches, the layer of the rigidbody's object counts.
#pragma once
#include <cstdint>

#include "engine/core/component.h"

namespace qv {

class GameObject;

class PhysicsLayer : public Component {
 public:
  explicit PhysicsLayer(int layer = 0);

  int layer() const { return layer_; }
  void setLayer(int layer);  // outside 0-31 is refused with a log line
  uint32_t mask() const { return 1u << layer_; }

  // The layer of any object: its PhysicsLayer's, or 0.
  static int of(const GameObject& obj);

  std::unique_ptr<Component> clone() const override;

 protected:
  PhysicsLayer(const PhysicsLayer& other, int copyTag);
  void onAttached() override;

 private:
  int layer_;
};

}  // namespace qv
