// A sphere collider: a centre and a radius (scaled by the largest axis of the object's scale).
#pragma once
#include "engine/physics/collider.h"

namespace qv {

class SphereCollider : public Collider {
 public:
  explicit SphereCollider(float radius = 0.5f, const glm::vec3& center = glm::vec3(0.0f));

  float radius() const { return radius_; }
  void setRadius(float radius);  // negative or non-finite values are refused

  std::unique_ptr<Component> clone() const override;

 protected:
  SphereCollider(const SphereCollider& other, int copyTag);
  std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;

 private:
  float radius_;
};

}  // namespace qv
