// One Bullet dynamics world with its broadphase, dispatcher and solver, and the links back to our colliders.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/contact_reporter.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;

namespace qv {

class Collider;

class PhysicsWorld {
 public:
  // layerMasks[i] has bit j set when layers i and j touch; it is read on every new broadphase pair.
  PhysicsWorld(const glm::vec3& gravity, const std::array<uint32_t, 32>& layerMasks);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  btDiscreteDynamicsWorld& bullet() { return *world_; }
  void step(float dt);
  // Pairs of colliders whose closest points are within `contactOffset` (triggers: overlapping).
  std::vector<Touch> touching(float contactOffset) const;

  // The collider behind a Bullet object; `child` is the compound child index for a rigidbody.
  static Collider* colliderAt(const btCollisionObject& o, int child);

 private:
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
};

}  // namespace qv
