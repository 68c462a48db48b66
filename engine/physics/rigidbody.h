// A rigid body: the colliders on its object and on children without a body of their own move as one.
//
// Dynamic bodies are moved by the simulation and write their pose to the transform after each fixed step.
// Kinematic bodies follow their transform (or movePosition/moveRotation) and push dynamic bodies without
// being pushed. A change of the transform of a dynamic body teleports it and keeps its velocity.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

class btCompoundShape;
class btRigidBody;

namespace qv {

class Collider;
class PhysicsSystem;

enum class ForceMode {
  Force,           // newtons, acting for one fixed step: dv = F * dt / m
  Acceleration,    // like Force, ignoring the mass: dv = a * dt
  Impulse,         // at once: dv = J / m
  VelocityChange,  // at once, ignoring the mass
};

// Axes the simulation may not move or turn the body along (world axes).
enum class RigidbodyConstraints : uint8_t {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePositionZ = 4,
  FreezeRotationX = 8,
  FreezeRotationY = 16,
  FreezeRotationZ = 32,
  FreezePosition = 7,
  FreezeRotation = 56,
  FreezeAll = 63,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool all(RigidbodyConstraints set, RigidbodyConstraints bits) {
  return (static_cast<uint8_t>(set) & static_cast<uint8_t>(bits)) == static_cast<uint8_t>(bits);
}

class Rigidbody : public Component {
 public:
  explicit Rigidbody(float mass = 1.0f);
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void setMass(float mass);  // must be positive and finite; anything else is refused

  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;  // radians per second, world axes
  void setAngularVelocity(const glm::vec3& w);
  // Velocity of a world point fixed to the body (linear plus the turn's share).
  glm::vec3 pointVelocity(const glm::vec3& worldPoint) const;

  // Forces act on the next fixed step only; impulses and velocity changes act at once. Kinematic bodies ignore both.
  void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
  void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool on);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  // Velocity decays as e^(-drag * t); 0 means none.
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);

  RigidbodyConstraints constraints() const { return constraints_; }
  void setConstraints(RigidbodyConstraints c);
  bool freezeRotation() const { return all(constraints_, RigidbodyConstraints::FreezeRotation); }
  void setFreezeRotation(bool on);

  // Kinematic bodies: the pose to reach on the next fixed step, with the velocity that takes them there, so
  // that what they meet is pushed. On a dynamic body these teleport.
  void movePosition(const glm::vec3& worldPosition);
  void moveRotation(const glm::quat& worldRotation);

  // The body's pose in the simulation (the transform's after each step).
  glm::vec3 position() const;
  glm::quat rotation() const;

  // A body that has been still for a while sleeps until something touches or moves it.
  bool isSleeping() const;
  void sleep();
  void wakeUp();

  std::unique_ptr<Component> clone() const override;

 protected:
  Rigidbody(const Rigidbody& other, int copyTag);
  void onAttached() override;
  void onActiveChanged(bool activeNow) override;
  void onDetached() override;

 private:
  friend class PhysicsSystem;
  friend class PhysicsWorld;
  void settingsChanged();

  float mass_;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  glm::vec3 velocity_{0.0f};         // kept here while there is no Bullet body
  glm::vec3 angularVelocity_{0.0f};

  // Owned by the physics system while the body is registered with it.
  PhysicsSystem* system_ = nullptr;
  uint64_t id_ = 0;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  std::vector<Collider*> parts_;              // the compound's children, in its order
  bool inWorld_ = false;
  bool poseKnown_ = false;                    // syncedPosition_/Rotation_ hold the transform as last written
  glm::vec3 syncedPosition_{0.0f};
  glm::quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  std::optional<glm::vec3> movePosition_;
  std::optional<glm::quat> moveRotation_;
  glm::vec3 pendingAngularAcceleration_{0.0f};
  glm::vec3 stepStartVelocity_{0.0f};         // for the relative velocity of contacts found in the step
};

}  // namespace qv
