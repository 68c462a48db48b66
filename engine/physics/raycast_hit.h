// The result of a ray cast: what was hit, where, and how far along the ray.
#pragma once
#include <glm/glm.hpp>

namespace qv {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Rigidbody* rigidbody = nullptr;  // null for a static collider
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

}  // namespace qv
