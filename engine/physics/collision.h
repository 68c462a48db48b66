// What a behaviour hears about a contact: the other side, the contact points and how hard they met.
#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace qv {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};   // points from the other collider towards this one
  float separation = 0.0f;  // negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// Passed to onCollisionEnter/Stay/Exit. The pointers stay valid for the whole callback, even when the other
// object is destroyed inside it. Exit carries no contact points.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // the other collider's object
  Rigidbody* rigidbody = nullptr;    // the other collider's rigidbody; null for a static collider
  Collider* thisCollider = nullptr;  // which of this side's colliders touched
  std::vector<ContactPoint> contacts;
  glm::vec3 relativeVelocity{0.0f};  // the other side's velocity minus this side's, as they met
  glm::vec3 impulse{0.0f};           // total impulse the solver applied to this side during the step
};

}  // namespace qv
