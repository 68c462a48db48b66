// A box collider: a centre and a size in the object's local space.
#pragma once
#include "engine/physics/collider.h"

namespace qv {

class BoxCollider : public Collider {
 public:
  explicit BoxCollider(const glm::vec3& size = glm::vec3(1.0f), const glm::vec3& center = glm::vec3(0.0f));

  const glm::vec3& size() const { return size_; }
  void setSize(const glm::vec3& size);  // negative or non-finite parts are refused

  std::unique_ptr<Component> clone() const override;

 protected:
  BoxCollider(const BoxCollider& other, int copyTag);
  std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;

 private:
  glm::vec3 size_;
};

}  // namespace qv
