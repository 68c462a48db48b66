// The physics system: one Bullet world per loaded scene, stepped on the engine's fixed step, with contact and
// trigger callbacks to behaviours and ray casts.
//
// A fixed step: colliders and kinematic bodies take their transforms' poses, the world steps by exactly dt
// (no sub-steps, so two runs from the same state match bit for bit), dynamic bodies write their poses to their
// transforms, then contact and trigger callbacks run, so that a callback sees where things are now.
//
// Callbacks: Enter on the first step two colliders touch, Stay on each later step, Exit on the first step they
// no longer do. When a collider is destroyed, disabled or deactivated meanwhile, each side that heard the Enter
// and is still active hears its Exit: within the same round of callbacks when it happens inside one, else at
// the next step's. Collisions are reported when at least one side is a dynamic body; triggers when at least one
// side has a rigidbody. Each callback goes to every enabled behaviour on the collider's object and, when that is
// another object, on its rigidbody's object.
#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/system.h"
#include "engine/physics/contact_reporter.h"
#include "engine/physics/raycast_hit.h"

namespace qv {

class Collider;
class Engine;
class GameObject;
class PhysicsWorld;
class Rigidbody;

class PhysicsSystem : public System {
 public:
  static constexpr uint32_t kAllLayers = 0xffffffffu;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit PhysicsSystem(Engine& engine);
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  const glm::vec3& gravity() const { return gravity_; }
  void setGravity(const glm::vec3& g);  // wakes every body

  // Two colliders closer than this count as touching for collision callbacks (triggers need a real overlap).
  float contactOffset() const { return contactOffset_; }
  void setContactOffset(float metres);

  // Whether objects on these two layers touch at all (both ways). Every pair does by default.
  void setLayersCollide(int layerA, int layerB, bool collide);
  bool layersCollide(int layerA, int layerB) const;

  // The nearest collider along the ray within maxDistance. A zero or non-finite direction finds nothing.
  bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
               uint32_t layerMask = kAllLayers, bool includeTriggers = true);
  bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
               uint32_t layerMask = kAllLayers, bool includeTriggers = true);
  // Every collider along the ray, nearest first.
  std::vector<RaycastHit> raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                     float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                                     bool includeTriggers = true);

  // Gives Bullet the current poses of transforms moved since the last step. Ray casts do it first, unless
  // autoSyncTransforms is off: the sync reads every collider's transform, which a burst of rays need not repeat.
  void syncTransforms();
  bool autoSyncTransforms() const { return autoSync_; }
  void setAutoSyncTransforms(bool on) { autoSync_ = on; }

  // For tests and the debug panel.
  int objectsInWorld() const;
  size_t registeredColliders() const { return colliders_.size(); }
  size_t registeredBodies() const { return bodies_.size(); }
  size_t touchingPairs() const { return reporter_.pairCount(); }

  void sceneLoading(Scene& scene) override;
  void sceneUnloading(Scene& scene) override;
  void fixedStep(float dt) override;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class PhysicsLayer;

  // Registration and changes, called by the components.
  void attach(Collider& c);
  void detach(Collider& c);
  void changed(Collider& c);        // enabled, active, trigger, shape or material
  void attach(Rigidbody& rb);
  void detach(Rigidbody& rb);
  void changed(Rigidbody& rb);      // active or kinematic: placed again
  void tuned(Rigidbody& rb);        // mass, gravity, drag, constraints: changed in place
  void layerChanged(GameObject& obj);

  // Placement in the Bullet world.
  bool wantsWorld(const Collider& c) const;
  bool wantsWorld(const Rigidbody& rb) const;
  Rigidbody* bodyFor(const Collider& c) const;
  void reattachColliders();
  void place(Collider& c);
  void placeStandalone(Collider& c);
  void placeBody(Rigidbody& rb);
  void buildCompound(Rigidbody& rb);
  void applySettings(Rigidbody& rb);
  void ensureShape(Collider& c);
  void release(Collider& c);
  void release(Rigidbody& rb);
  void freshWorld();
  void replaceAll();

  // The step.
  void prepareStep(Rigidbody& rb, float dt);
  void syncBody(Rigidbody& rb);
  bool syncParts(Rigidbody& rb);
  void syncStandalone(Collider& c);
  void writeBack(Rigidbody& rb);
  void wakeBodiesNear(Collider& c);
  void reportContacts();

  // Ray casts.
  std::vector<RaycastHit> castRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                  uint32_t layerMask, bool includeTriggers, bool all);

  Engine& engine_;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  float contactOffset_ = 0.01f;
  bool autoSync_ = true;
  std::array<uint32_t, 32> layerMasks_;
  std::unique_ptr<PhysicsWorld> world_;
  std::vector<Collider*> colliders_;   // registration order
  std::vector<Rigidbody*> bodies_;
  uint64_t nextId_ = 1;
  ContactReporter reporter_;
};

}  // namespace qv
