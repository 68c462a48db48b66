// Position, rotation and scale of an object, local to its parent, with world-space helpers.
#pragma once
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace qv {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  // Local values, relative to the parent.
  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& p) { localPosition_ = p; }
  void setLocalRotation(const glm::quat& r) { localRotation_ = glm::normalize(r); }
  void setLocalScale(const glm::vec3& s) { localScale_ = s; }
  // Euler angles in degrees, applied in the order Z, X, Y (roll, pitch, yaw), as a level designer expects.
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(const glm::vec3& degrees);

  // World values.
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void setPosition(const glm::vec3& p);
  void setRotation(const glm::quat& r);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(const glm::vec3& degrees);

  glm::mat4 localMatrix() const;
  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  glm::vec3 transformPoint(const glm::vec3& p) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 transformDirection(const glm::vec3& d) const;

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  void translate(const glm::vec3& delta, Space space = Space::Self);
  void rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
  void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
  // Turns so that forward (+z) points at the target, with worldUp as close to up as possible.
  void lookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  // Hierarchy. setParent keeps the world pose when keepWorld is true. A parent that would make a cycle is refused.
  Transform* parent() const { return parent_; }
  bool setParent(Transform* parent, bool keepWorld = true);
  const std::vector<Transform*>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  Transform* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  // A descendant by name; "a/b/c" walks a path. Finds inactive objects too.
  Transform* find(std::string_view path) const;
  bool isChildOf(const Transform& other) const;
  Transform& root();

 private:
  friend class GameObject;
  friend class Scene;
  void detachFromParent();

  GameObject& owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

glm::quat quatFromEulerDegrees(const glm::vec3& degrees);
glm::vec3 eulerDegreesFromQuat(const glm::quat& q);

}  // namespace qv
