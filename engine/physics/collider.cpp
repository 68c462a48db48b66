// The collider base: settings, bounds, and the hand-over to the physics system.
#include "engine/physics/collider.h"

#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/finite.h"
#include "engine/physics/physics_layer.h"
#include "engine/physics/physics_system.h"

namespace qv {

Collider::Collider(const Collider& other, int copyTag)
    : Component(other, copyTag),
      trigger_(other.trigger_),
      enabled_(other.enabled_),
      center_(other.center_),
      friction_(other.friction_),
      bounciness_(other.bounciness_) {}

// The system releases the Bullet objects in onDetached; this covers a collider freed without one, which
// cannot be handed to anyone's Exit callback any more.
Collider::~Collider() {
  if (!system_) return;
  system_->reporter_.forget(*this, true);
  live_ = false;
  system_->detach(*this);
}

void Collider::setTrigger(bool on) {
  if (trigger_ == on) return;
  trigger_ = on;
  if (system_) system_->changed(*this);
}

void Collider::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (system_) system_->changed(*this);
}

void Collider::setCenter(const glm::vec3& c) {
  if (!finite(c) || c == center_) return;
  center_ = c;
  shapeChanged();
}

void Collider::setFriction(float f) {
  if (!std::isfinite(f)) return;
  friction_ = std::max(0.0f, f);
}

void Collider::setBounciness(float b) {
  if (!std::isfinite(b)) return;
  bounciness_ = std::clamp(b, 0.0f, 1.0f);
}

void Collider::shapeChanged() {
  shape_.reset();  // rebuilt for the current scale when it is next needed
  if (system_) system_->changed(*this);
}

int Collider::layer() const { return PhysicsLayer::of(gameObject()); }

Aabb Collider::bounds() const {
  const Transform& t = gameObject().transform();
  glm::vec3 scale = glm::abs(t.lossyScale());
  std::unique_ptr<btCollisionShape> fresh;
  const btCollisionShape* shape = shape_.get();
  if (!shape || shapeScale_ != scale) {
    fresh = makeShape(scale);
    shape = fresh.get();
  }
  glm::quat rot = t.rotation();
  glm::vec3 pos = t.position() + rot * (t.lossyScale() * center_);
  btVector3 lo, hi;
  shape->getAabb(bt::pose(pos, rot), lo, hi);
  return Aabb{bt::vec(lo), bt::vec(hi)};
}

void Collider::onAttached() {
  if (auto* s = engine().system<PhysicsSystem>()) s->attach(*this);
}

void Collider::onActiveChanged(bool) {
  if (system_) system_->changed(*this);
}

void Collider::onDetached() {
  if (system_) system_->detach(*this);
}

}  // namespace qv
