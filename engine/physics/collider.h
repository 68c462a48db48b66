// The base of every collider: trigger flag, enabled flag, surface material, bounds and the attached rigidbody.
//
// A collider without a rigidbody on its object or a parent is static: it follows its transform when that
// changes, but nothing pushes it. The transform's scale applies to the shape.
#pragma once
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/physics/aabb.h"

class btCollisionObject;
class btCollisionShape;

namespace qv {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
 public:
  ~Collider() override;

  // A trigger reports overlaps (onTriggerEnter/Stay/Exit) and never pushes anything.
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool on);
  // A disabled collider takes no part in contacts or ray casts.
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);

  // The shape's centre in the object's local space (scaled with the object).
  const glm::vec3& center() const { return center_; }
  void setCenter(const glm::vec3& c);

  // Surface material; two touching colliders use the average of their values.
  float friction() const { return friction_; }
  void setFriction(float f);
  float bounciness() const { return bounciness_; }  // 0 = no bounce, 1 = keeps all its speed
  void setBounciness(float b);

  // The world-space box around the shape, at the transform's current pose.
  Aabb bounds() const;
  // The rigidbody this collider moves with (on its object or the nearest parent), or null when static.
  Rigidbody* attachedRigidbody() const { return body_; }
  // The layer of the collider's object (see PhysicsLayer).
  int layer() const;

 protected:
  Collider() = default;
  Collider(const Collider& other, int copyTag);

  // The Bullet shape for the given absolute world scale.
  virtual std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const = 0;
  // Subclasses call this when a dimension changes.
  void shapeChanged();

  void onAttached() override;
  void onActiveChanged(bool activeNow) override;
  void onDetached() override;

 private:
  friend class ContactReporter;
  friend class PhysicsSystem;
  friend class PhysicsWorld;

  bool trigger_ = false;
  bool enabled_ = true;
  glm::vec3 center_{0.0f};
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;

  // Owned by the physics system while the collider is registered with it.
  PhysicsSystem* system_ = nullptr;
  uint64_t id_ = 0;                             // registration order: the order contacts are reported in
  Rigidbody* body_ = nullptr;
  std::unique_ptr<btCollisionShape> shape_;
  glm::vec3 shapeScale_{0.0f};                  // the scale shape_ was built for
  std::unique_ptr<btCollisionObject> object_;   // own Bullet object: static colliders and triggers
  bool inWorld_ = false;                        // object_ is in the world
  bool live_ = false;                           // last placement had it taking part
  bool placedTrigger_ = false;                  // trigger flag at the last placement
  int part_ = -1;                               // index in the rigidbody's compound shape, or -1
  glm::vec3 placedPosition_{0.0f};              // pose last given to Bullet (world, or local to the body)
  glm::quat placedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace qv
