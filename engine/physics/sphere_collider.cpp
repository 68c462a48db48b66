// Sphere colliders.
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

namespace qv {

// The 0.5 set first is what remains when setRadius refuses the argument. setRadius also compares
// against radius_, so it must hold a value before the call.
SphereCollider::SphereCollider(float radius, const glm::vec3& center) : radius_(0.5f) {
  setRadius(radius);
  setCenter(center);
}

SphereCollider::SphereCollider(const SphereCollider& other, int copyTag)
    : Collider(other, copyTag), radius_(other.radius_) {}

std::unique_ptr<Component> SphereCollider::clone() const {
  return std::unique_ptr<Component>(new SphereCollider(*this, 0));
}

void SphereCollider::setRadius(float radius) {
  if (!std::isfinite(radius) || radius < 0.0f || radius == radius_) return;
  radius_ = radius;
  shapeChanged();
}

// A sphere stays a sphere: a non-uniform scale uses its largest axis.
std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const glm::vec3& scale) const {
  float s = std::max({scale.x, scale.y, scale.z});
  // Radius 0.5 under scale (1, 3, 2) gives 1.5. setRadius accepts 0, so the floor keeps the shape
  // from shrinking to a point.
  return std::make_unique<btSphereShape>(std::max(radius_ * s, 1e-4f));
}

}  // namespace qv
