// Transform math and the parent/child hierarchy.
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/game_object.h"

namespace qv {

// Stores each pose as local values and works out world values by walking the parent links, with
// nothing cached. World setters convert their argument into the parent's space and write the local
// fields, and the moving and turning calls build on them. A link lives on both sides, in the
// child's parent pointer and the parent's child list, so setParent and detachFromParent change the
// two together. The Euler conversions share one rotation order and must change as a pair.
glm::quat quatFromEulerDegrees(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);  // z first, then x, then y
}

glm::vec3 eulerDegreesFromQuat(const glm::quat& qIn) {
  // Inverse of quatFromEulerDegrees (R = Ry * Rx * Rz); results in [0, 360).
  glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // For this order the element is -sin(x), while the other elements read below carry cos(x) as a
  // common factor that atan2 cancels.
  float sx = -m[2][1];  // row 1, column 2 in row-major terms
  // Rounding can push the value just past 1, where asin gives NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: put everything into y
    // Near x = ±90 degrees y and z turn about the same axis, so only their combination can be
    // recovered: x 90, y 30, z 10 comes back as x 90, y 20, z 0.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  auto wrap = [](float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    // A tiny negative angle such as -0.0001 would otherwise read as 359.9999 instead of 0.
    if (w >= 359.9995f) w = 0.0f;
    return w;
  };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

glm::vec3 Transform::localEulerAngles() const { return eulerDegreesFromQuat(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& d) { localRotation_ = quatFromEulerDegrees(d); }

glm::mat4 Transform::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorld() const {
  glm::mat4 m = localMatrix();
  // Ancestors multiply on the left, nearest first, so a point passes through its own matrix before
  // theirs.
  for (const Transform* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}

glm::vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  return glm::vec3(parent_->localToWorld() * glm::vec4(localPosition_, 1.0f));
}

glm::quat Transform::rotation() const {
  glm::quat q = localRotation_;
  for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

// Multiplies scales axis by axis and ignores rotations, so a turned child under an unevenly scaled
// parent gets an approximation.
glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

void Transform::setPosition(const glm::vec3& p) {
  // Inverting the parent's matrix requires non-zero scales all the way up.
  localPosition_ = parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(p, 1.0f)) : p;
}

void Transform::setRotation(const glm::quat& r) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}

glm::vec3 Transform::eulerAngles() const { return eulerDegreesFromQuat(rotation()); }
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(quatFromEulerDegrees(d)); }

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorld() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocal() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::transformDirection(const glm::vec3& d) const { return rotation() * d; }

void Transform::translate(const glm::vec3& delta, Space space) {
  // The delta is turned but not scaled: a length of 1 moves one world unit under any parent scale.
  glm::vec3 worldDelta = space == Space::Self ? rotation() * delta : delta;
  setPosition(position() + worldDelta);
}

void Transform::rotate(const glm::vec3& eulerDegrees, Space space) {
  glm::quat q = quatFromEulerDegrees(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    localRotation_ = glm::normalize(localRotation_ * q);
  else
    setRotation(q * rotation());
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  if (glm::length(axis) < 1e-6f) return;
  glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // The offset from the pivot is turned: (1,0,0) about the origin, 90 degrees around +y, lands at
  // (0,0,-1).
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 dir = target - position();
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  glm::vec3 up = worldUp;
  // An up vector parallel to the view direction leaves the sideways axis undefined, so +z stands
  // in.
  if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  // glm::quatLookAtLH makes +z point along dir.
  setRotation(glm::quatLookAtLH(dir, up));
}

// A transform counts as its own child here, which lets setParent refuse itself as parent.
bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == &other) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::detachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

bool Transform::setParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return true;
  if (parent && parent->isChildOf(*this)) return false;  // would make a cycle
  // The world pose must be read before the links change, as it depends on the old parent.
  glm::vec3 pos = position();
  glm::quat rot = rotation();
  glm::vec3 scale = lossyScale();
  detachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    setPosition(pos);
    setRotation(rot);
    glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    // World scale 6 under a parent scale of 2 becomes 3; an axis with zero parent scale keeps the
    // world value.
    localScale_ = glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                            ps.z != 0 ? scale.z / ps.z : scale.z);
  }
  owner_.hierarchyChanged();
  return true;
}

Transform* Transform::find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    // The first match in child order wins, with no return to a later sibling of the same name if
    // the rest of the path fails.
    for (Transform* c : cur->children_)
      if (c->owner_.name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // An empty path never leaves the start and gives null.
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

}  // namespace qv
