// A capsule collider: a centre, a radius, a total height (caps included) and the axis it stands along.
#pragma once
#include "engine/physics/collider.h"

namespace qv {

class CapsuleCollider : public Collider {
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };

  explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, Axis direction = Axis::Y,
                           const glm::vec3& center = glm::vec3(0.0f));

  float radius() const { return radius_; }
  void setRadius(float radius);  // negative or non-finite values are refused
  float height() const { return height_; }
  void setHeight(float height);  // a height below twice the radius makes a sphere
  Axis direction() const { return direction_; }
  void setDirection(Axis axis);

  std::unique_ptr<Component> clone() const override;

 protected:
  CapsuleCollider(const CapsuleCollider& other, int copyTag);
  std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;

 private:
  float radius_;
  float height_;
  Axis direction_;
};

}  // namespace qv
