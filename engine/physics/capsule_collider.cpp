// Capsule colliders.
#include "engine/physics/capsule_collider.h"

#include <cmath>

#include <btBulletCollisionCommon.h>

namespace qv {

// Turns a radius, a total height and an axis into a Bullet capsule. The constructor starts from
// valid defaults and goes through the setters, so a refused argument leaves its default standing.
// Each accepted change calls shapeChanged(), which drops the cached shape; makeShape() builds the
// next one from the current fields and scale.
CapsuleCollider::CapsuleCollider(float radius, float height, Axis direction, const glm::vec3& center)
    : radius_(0.5f), height_(2.0f), direction_(Axis::Y) {
  setRadius(radius);
  setHeight(height);
  setDirection(direction);
  setCenter(center);
}

CapsuleCollider::CapsuleCollider(const CapsuleCollider& other, int copyTag)
    : Collider(other, copyTag), radius_(other.radius_), height_(other.height_), direction_(other.direction_) {}

std::unique_ptr<Component> CapsuleCollider::clone() const {
  // make_unique could not reach the protected copy constructor.
  return std::unique_ptr<Component>(new CapsuleCollider(*this, 0));
}

void CapsuleCollider::setRadius(float radius) {
  if (!std::isfinite(radius) || radius < 0.0f || radius == radius_) return;
  radius_ = radius;
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  if (!std::isfinite(height) || height < 0.0f || height == height_) return;
  height_ = height;
  shapeChanged();
}

void CapsuleCollider::setDirection(Axis axis) {
  int a = static_cast<int>(axis);
  // makeShape() indexes the scale with this value, so a cast from outside 0 to 2 must not get in.
  if (a < 0 || a > 2 || axis == direction_) return;
  direction_ = axis;
  shapeChanged();
}

// The height runs along the capsule's axis and scales with it; the radius takes the larger of the other two.
std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const glm::vec3& scale) const {
  int a = static_cast<int>(direction_);
  float along = scale[a];
  // With radius 0.5, height 2, axis Y and scale (1, 2, 3), across is 3, r 1.5 and cylinder 4 - 3 =
  // 1.
  float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
  float r = std::max(radius_ * across, 1e-4f);
  // The clamp at zero leaves a sphere of radius r, which may stand taller than the height asked
  // for.
  float cylinder = std::max(height_ * along - 2.0f * r, 0.0f);  // Bullet's height leaves out the caps
  switch (direction_) {
    case Axis::X:
      return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case Axis::Z:
      return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    case Axis::Y:
      break;
  }
  return std::make_unique<btCapsuleShape>(r, cylinder);
}

}  // namespace qv
