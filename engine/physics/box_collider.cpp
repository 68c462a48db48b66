// Box colliders.
#include "engine/physics/box_collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/finite.h"

namespace qv {

namespace {
constexpr float kSmallest = 1e-4f;  // Bullet needs some volume; a flat box is a thin one
}

BoxCollider::BoxCollider(const glm::vec3& size, const glm::vec3& center) : size_(1.0f) {
  setSize(size);
  setCenter(center);
}

BoxCollider::BoxCollider(const BoxCollider& other, int copyTag) : Collider(other, copyTag), size_(other.size_) {}

std::unique_ptr<Component> BoxCollider::clone() const {
  return std::unique_ptr<Component>(new BoxCollider(*this, 0));
}

void BoxCollider::setSize(const glm::vec3& size) {
  if (!finite(size) || glm::any(glm::lessThan(size, glm::vec3(0.0f))) || size == size_) return;
  size_ = size;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const glm::vec3& scale) const {
  glm::vec3 half = glm::max(size_ * scale * 0.5f, glm::vec3(kSmallest));
  return std::make_unique<btBoxShape>(bt::vec(half));  // keeps its margin inside the box
}

}  // namespace qv
