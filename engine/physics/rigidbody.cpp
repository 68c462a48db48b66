// Rigid bodies: settings, velocities, forces, and the hand-over to the physics system.
#include "engine/physics/rigidbody.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/finite.h"
#include "engine/physics/physics_system.h"

namespace qv {

// A mass that is zero, negative or not finite falls back to 1 without a message, whereas setMass
// logs it and keeps the old value.
Rigidbody::Rigidbody(float mass) : mass_(std::isfinite(mass) && mass > 0.0f ? mass : 1.0f) {}

// Copies the settings only. Velocities, pending moves and the Bullet objects start at their
// defaults, so the copy is unregistered until it is attached itself. The extra copyTag keeps this
// from being the copy constructor.
Rigidbody::Rigidbody(const Rigidbody& other, int copyTag)
    : Component(other, copyTag),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      kinematic_(other.kinematic_),
      constraints_(other.constraints_) {}

Rigidbody::~Rigidbody() {
  // This runs before the members are destroyed, so body_ and compound_ still exist while the
  // system lets go of them.
  if (system_) system_->detach(*this);
}

std::unique_ptr<Component> Rigidbody::clone() const { return std::unique_ptr<Component>(new Rigidbody(*this, 0)); }

void Rigidbody::settingsChanged() {
  if (system_) system_->tuned(*this);
}

void Rigidbody::setMass(float mass) {
  if (!std::isfinite(mass) || mass <= 0.0f) {
    engine().log().line("rigidbody of '" + gameObject().name() + "': mass " + std::to_string(mass) +
                        " refused, it must be positive");
    return;
  }
  mass_ = mass;
  settingsChanged();
}

glm::vec3 Rigidbody::velocity() const { return body_ ? bt::vec(body_->getLinearVelocity()) : velocity_; }

void Rigidbody::setVelocity(const glm::vec3& v) {
  if (!finite(v)) return;
  velocity_ = v;
  if (!body_) return;
  body_->setLinearVelocity(bt::vec(v));
  // Bullet does not move a sleeping body, so without the wake-up the new velocity would have no
  // effect.
  body_->activate();
}

glm::vec3 Rigidbody::angularVelocity() const {
  return body_ ? bt::vec(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
  if (!finite(w)) return;
  angularVelocity_ = w;
  if (!body_) return;
  body_->setAngularVelocity(bt::vec(w));
  body_->activate();
}

// Bullet takes the offset from the body's origin in world axes and returns v + w x offset. With w
// = (0, 0, 2), a point offset by (1, 0, 0) adds (0, 2, 0) to the linear velocity.
glm::vec3 Rigidbody::pointVelocity(const glm::vec3& worldPoint) const {
  if (!body_) return velocity_;
  return bt::vec(body_->getVelocityInLocalPoint(bt::vec(worldPoint) - body_->getWorldTransform().getOrigin()));
}

// Does nothing unless the body is in the world and dynamic. An acceleration is multiplied by the
// mass that Bullet later divides out: mass 2 and acceleration 3 apply force 6, giving dv = 3 * dt.
void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
  if (!inWorld_ || kinematic_ || !finite(force)) return;
  btVector3 f = bt::vec(force);
  switch (mode) {
    case ForceMode::Force:
      body_->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      body_->applyCentralForce(f * mass_);
      break;
    case ForceMode::Impulse:
      body_->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      // Setting the velocity directly bypasses the frozen axes, so the linear factor has to be
      // applied here; Bullet's force and impulse calls do that themselves.
      body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
      break;
  }
  body_->activate();
}

void Rigidbody::addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
  if (!inWorld_ || kinematic_ || !finite(force) || !finite(worldPoint)) return;
  btVector3 rel = bt::vec(worldPoint) - body_->getWorldTransform().getOrigin();
  btVector3 f = bt::vec(force);
  switch (mode) {
    case ForceMode::Force:
      body_->applyForce(f, rel);
      break;
    case ForceMode::Acceleration:
      body_->applyForce(f * mass_, rel);
      break;
    case ForceMode::Impulse:
      body_->applyImpulse(f, rel);
      break;
    case ForceMode::VelocityChange:
      // Multiplying by the mass makes the linear velocity change by f on the free axes; the turn
      // it causes still depends on the inertia.
      body_->applyImpulse(f * mass_, rel);
      break;
  }
  body_->activate();
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
  if (!inWorld_ || kinematic_ || !finite(torque)) return;
  btVector3 t = bt::vec(torque);
  switch (mode) {
    case ForceMode::Force:
      body_->applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // Turning an angular acceleration into a torque would take the inertia tensor, not just the
      // mass, so the value is summed here instead; several calls before a step add up.
      pendingAngularAcceleration_ += torque;  // applied as dw = a * dt at the start of the next step
      break;
    case ForceMode::Impulse:
      body_->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
      break;
  }
  body_->activate();
}

void Rigidbody::setKinematic(bool on) {
  if (kinematic_ == on) return;
  kinematic_ = on;
  // A target set in kinematic mode must not survive the switch and be applied after a later one.
  movePosition_.reset();
  moveRotation_.reset();
  if (system_) system_->changed(*this);
}

void Rigidbody::setUseGravity(bool on) {
  if (useGravity_ == on) return;
  useGravity_ = on;
  settingsChanged();
}

void Rigidbody::setDrag(float drag) {
  if (!std::isfinite(drag) || drag < 0.0f) return;
  drag_ = drag;
  settingsChanged();
}

void Rigidbody::setAngularDrag(float drag) {
  if (!std::isfinite(drag) || drag < 0.0f) return;
  angularDrag_ = drag;
  settingsChanged();
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
  constraints_ = static_cast<RigidbodyConstraints>(static_cast<uint8_t>(c) & 63u);
  settingsChanged();
}

// Keeps the three position bits and replaces the rotation bits as a group. From 10
// (FreezePositionY and FreezeRotationX), 10 & 7 leaves 2; on then gives 2 | 56 = 58, and off gives
// 2.
void Rigidbody::setFreezeRotation(bool on) {
  uint8_t bits = static_cast<uint8_t>(constraints_) & 7u;
  if (on) bits |= static_cast<uint8_t>(RigidbodyConstraints::FreezeRotation);
  setConstraints(static_cast<RigidbodyConstraints>(bits));
}

// A dynamic body is simply teleported: the next step sees its transform moved.
void Rigidbody::movePosition(const glm::vec3& worldPosition) {
  if (!finite(worldPosition)) return;
  // A kinematic target only waits in movePosition_, so a second call before it is used replaces
  // the first.
  if (kinematic_)
    movePosition_ = worldPosition;
  else
    gameObject().transform().setPosition(worldPosition);
}

void Rigidbody::moveRotation(const glm::quat& worldRotation) {
  if (!finite(worldRotation) || glm::length(worldRotation) <= 0.0f) return;
  if (kinematic_)
    moveRotation_ = glm::normalize(worldRotation);
  else
    gameObject().transform().setRotation(worldRotation);
}

glm::vec3 Rigidbody::position() const {
  if (inWorld_) return bt::vec(body_->getWorldTransform().getOrigin());
  return gameObject().transform().position();
}

glm::quat Rigidbody::rotation() const {
  if (inWorld_) return bt::quat(body_->getWorldTransform().getRotation());
  return gameObject().transform().rotation();
}

bool Rigidbody::isSleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::sleep() {
  if (!body_ || kinematic_) return;
  // The velocities are cleared first, or the body would carry on with its old motion once
  // something wakes it.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
  // The argument forces the wake-up, since Bullet's plain activate() passes over kinematic bodies.
  if (body_) body_->activate(true);
}

void Rigidbody::onAttached() {
  // Without a physics system the body stays unregistered, and the setters then just store their
  // values.
  if (auto* s = engine().system<PhysicsSystem>()) s->attach(*this);
}

void Rigidbody::onActiveChanged(bool) {
  if (system_) system_->changed(*this);
}

void Rigidbody::onDetached() {
  if (system_) system_->detach(*this);
}

}  // namespace qv
