// Conversions between glm and Bullet types, and the tags that lead from a Bullet object back to its component.
#pragma once
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace qv::bt {

inline btVector3 vec(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 vec(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion quat(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat quat(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform pose(const glm::vec3& p, const glm::quat& r) { return btTransform(quat(r), vec(p)); }

// btCollisionObject::getUserIndex() says what getUserPointer() points at.
enum OwnerTag : int { kNoOwner = -1, kColliderOwner = 1, kBodyOwner = 2 };

// Broadphase groups: static colliders never pair with each other.
enum Group : int { kStaticGroup = 1, kKinematicGroup = 2, kDynamicGroup = 4 };
constexpr int kStaticMask = kKinematicGroup | kDynamicGroup;
constexpr int kMovingMask = kStaticGroup | kKinematicGroup | kDynamicGroup;

}  // namespace qv::bt
