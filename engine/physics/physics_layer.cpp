// Physics layers of objects.
#include "engine/physics/physics_layer.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_system.h"

namespace qv {

// An out-of-range layer silently becomes 0, so the shift in mask() stays within 32 bits: 32 gives
// layer 0, mask 1.
PhysicsLayer::PhysicsLayer(int layer) : layer_(layer >= 0 && layer < 32 ? layer : 0) {}

PhysicsLayer::PhysicsLayer(const PhysicsLayer& other, int copyTag) : Component(other, copyTag), layer_(other.layer_) {}

// make_unique could not reach the protected copy constructor.
std::unique_ptr<Component> PhysicsLayer::clone() const {
  return std::unique_ptr<Component>(new PhysicsLayer(*this, 0));
}

void PhysicsLayer::setLayer(int layer) {
  if (layer < 0 || layer >= 32) {
    engine().log().line("physics layer " + std::to_string(layer) + " for '" + gameObject().name() +
                        "' is outside 0-31; kept " + std::to_string(layer_));
    return;
  }
  if (layer == layer_) return;
  layer_ = layer;
  // The new layer is stored first; layerChanged then takes this object's bodies and colliders out
  // of the world and adds them again, so their pairs form anew.
  if (auto* s = engine().system<PhysicsSystem>()) s->layerChanged(gameObject());
}

// Colliders already on the object were filtered as layer 0 until now.
void PhysicsLayer::onAttached() {
  if (layer_ == 0) return;
  if (auto* s = engine().system<PhysicsSystem>()) s->layerChanged(gameObject());
}

// Parents are not consulted: a child without the component is on 0 even under a parent on 5.
int PhysicsLayer::of(const GameObject& obj) {
  const PhysicsLayer* l = obj.get<PhysicsLayer>();
  return l ? l->layer_ : 0;
}

}  // namespace qv
