// Ray casts of the physics system: the nearest hit, or every hit sorted by distance.
#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/finite.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"

namespace qv {

namespace {

// An unbounded ray is cast this far; Bullet's ray tests stay precise to well under a millimetre at this length.
constexpr float kLongestRay = 1.0e5f;

// Collects hits on colliders that pass the layer and trigger filters. Bullet's own group filter is bypassed:
// our broadphase groups are about which bodies pair, not about what a ray may see.
class RayCollector : public btCollisionWorld::RayResultCallback {
 public:
  // One accepted hit. The fraction runs from 0 at the ray's start to 1 at its end, and the normal
  // is already in world axes.
  struct Hit {
    Collider* collider;
    float fraction;
    btVector3 normal;
  };

  RayCollector(uint32_t layerMask, bool includeTriggers, bool all)
      : layerMask_(layerMask), includeTriggers_(includeTriggers), all_(all) {}

  bool needsCollision(btBroadphaseProxy*) const override { return true; }

  // Bullet calls this for each candidate and passes over later ones that lie beyond the closest
  // fraction. In nearest mode an accepted hit lowers that fraction and replaces the list, so at
  // most one entry remains. In all mode the fraction keeps its start value, so farther hits still
  // arrive, in no useful order.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Without shape info the index is -1: colliderAt ignores it for an object owned by a collider
    // and returns null for a rigidbody.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;  // compound child index
    Collider* c = PhysicsWorld::colliderAt(*r.m_collisionObject, child);
    // A rejected collider must leave the fraction as it is, or something the caller asked not to
    // see would hide what lies behind it. With layerMask 5, layers 0 and 2 pass, while layer 1
    // gives (5 >> 1) & 1 = 0.
    if (!c || (c->isTrigger() && !includeTriggers_) || !((layerMask_ >> c->layer()) & 1u)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    m_collisionObject = r.m_collisionObject;
    if (all_) {
      hits.push_back({c, r.m_hitFraction, n});
      return m_closestHitFraction;
    }
    hits.assign(1, {c, r.m_hitFraction, n});
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }

  std::vector<Hit> hits;

 private:
  uint32_t layerMask_;
  bool includeTriggers_;
  bool all_;
};

}  // namespace

// The caller's hit is written on success only; after a miss it keeps its old contents.
bool PhysicsSystem::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                            uint32_t layerMask, bool includeTriggers) {
  std::vector<RaycastHit> hits = castRay(origin, direction, maxDistance, layerMask, includeTriggers, false);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

bool PhysicsSystem::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                            bool includeTriggers) {
  return !castRay(origin, direction, maxDistance, layerMask, includeTriggers, false).empty();
}

std::vector<RaycastHit> PhysicsSystem::raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                  float maxDistance, uint32_t layerMask, bool includeTriggers) {
  return castRay(origin, direction, maxDistance, layerMask, includeTriggers, true);
}

std::vector<RaycastHit> PhysicsSystem::castRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                               uint32_t layerMask, bool includeTriggers, bool all) {
  float length = glm::length(direction);
  // The negated comparison also turns away a NaN distance. An infinite distance passes and is cut
  // to kLongestRay below.
  if (!finite(origin) || !std::isfinite(length) || length <= 0.0f || !(maxDistance > 0.0f))
    return {};
  if (autoSync_) syncTransforms();
  glm::vec3 dir = direction / length;
  float reach = std::min(maxDistance, kLongestRay);
  btVector3 from = bt::vec(origin), to = bt::vec(origin + dir * reach);
  RayCollector collector(layerMask, includeTriggers, all);
  world_->bullet().rayTest(from, to, collector);
  // Equal fractions are ordered by collider id, so ties do not depend on the order in which Bullet
  // visited the objects.
  std::sort(collector.hits.begin(), collector.hits.end(), [](const RayCollector::Hit& a, const RayCollector::Hit& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->id_ < b.collider->id_;
  });
  std::vector<RaycastHit> out;
  out.reserve(collector.hits.size());
  for (const RayCollector::Hit& h : collector.hits) {
    RaycastHit r;
    r.collider = h.collider;
    r.gameObject = &h.collider->gameObject();
    r.rigidbody = h.collider->attachedRigidbody();
    // Fractions refer to the clamped ray, so they scale with reach, not maxDistance. Direction (0,
    // 0, 2) with maxDistance 10 gives dir (0, 0, 1) and reach 10, and a hit at fraction 0.25 is
    // 2.5 away.
    r.distance = h.fraction * reach;
    r.point = origin + dir * r.distance;
    r.normal = glm::normalize(bt::vec(h.normal));
    out.push_back(r);
  }
  return out;
}

}  // namespace qv
