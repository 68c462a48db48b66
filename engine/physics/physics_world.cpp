// One Bullet world: pair filtering by layer and body, averaged surface materials, touching pairs after a step.
#include "engine/physics/physics_world.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layer.h"
#include "engine/physics/rigidbody.h"

namespace qv {

namespace {

// The rigidbody a Bullet object belongs to, and the layer its owner sits on.
struct Owner {
  Rigidbody* body = nullptr;
  Collider* collider = nullptr;  // own Bullet object of a static collider or a trigger
  int layer = 0;
};

Owner ownerOf(const btCollisionObject& o) {
  Owner w;
  if (o.getUserIndex() == bt::kBodyOwner) {
    w.body = static_cast<Rigidbody*>(o.getUserPointer());
    w.layer = PhysicsLayer::of(w.body->gameObject());
  } else if (o.getUserIndex() == bt::kColliderOwner) {
    w.collider = static_cast<Collider*>(o.getUserPointer());
    w.body = w.collider->attachedRigidbody();
    w.layer = w.collider->layer();
  }
  return w;
}

// Decides which broadphase pairs exist: groups (static never meets static), never a body with its own
// triggers, and the layer matrix.
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const std::array<uint32_t, 32>& masks) : masks_(masks) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    Owner a = ownerOf(*static_cast<const btCollisionObject*>(p0->m_clientObject));
    Owner b = ownerOf(*static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (a.body && a.body == b.body) return false;
    return (masks_[static_cast<size_t>(a.layer)] >> b.layer) & 1u;
  }

 private:
  const std::array<uint32_t, 32>& masks_;
};

// Bullet multiplies the materials of two touching shapes; we average them, per compound child, so that a bouncy
// ball still bounces on a floor with the default material. Done on every point before the solver runs.
class MaterialWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void solveConstraints(btContactSolverInfo& info) override {
    combineMaterials();
    btDiscreteDynamicsWorld::solveConstraints(info);
  }

 private:
  void combineMaterials() {
    btDispatcher* d = getDispatcher();
    for (int i = 0; i < d->getNumManifolds(); ++i) {
      btPersistentManifold* m = d->getManifoldByIndexInternal(i);
      for (int j = 0; j < m->getNumContacts(); ++j) {
        btManifoldPoint& p = m->getContactPoint(j);
        Collider* a = PhysicsWorld::colliderAt(*m->getBody0(), p.m_index0);
        Collider* b = PhysicsWorld::colliderAt(*m->getBody1(), p.m_index1);
        if (!a || !b) continue;
        p.m_combinedFriction = 0.5f * (a->friction() + b->friction());
        p.m_combinedRestitution = 0.5f * (a->bounciness() + b->bounciness());
      }
    }
  }
};

// Bullet's pools of contact manifolds and collision algorithms hold 4096 of each from the start, about 4 MB
// for a world with a few dozen bodies; past its pool Bullet takes each one from the heap, so a world with many
// contacts still works, only a little slower.
btDefaultCollisionConstructionInfo poolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

}  // namespace

PhysicsWorld::PhysicsWorld(const glm::vec3& gravity, const std::array<uint32_t, 32>& layerMasks)
    : config_(std::make_unique<btDefaultCollisionConfiguration>(poolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      filter_(std::make_unique<PairFilter>(layerMasks)),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<MaterialWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get())) {
  world_->setGravity(bt::vec(gravity));
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

// Objects still in the world belong to components that outlive it; take them out before the world goes.
PhysicsWorld::~PhysicsWorld() {
  btCollisionObjectArray& objs = world_->getCollisionObjectArray();
  while (objs.size() > 0) {
    btCollisionObject* o = objs[objs.size() - 1];
    if (btRigidBody* rb = btRigidBody::upcast(o))
      world_->removeRigidBody(rb);
    else
      world_->removeCollisionObject(o);
  }
}

void PhysicsWorld::step(float dt) { world_->stepSimulation(dt, 0); }

Collider* PhysicsWorld::colliderAt(const btCollisionObject& o, int child) {
  if (o.getUserIndex() == bt::kColliderOwner) return static_cast<Collider*>(o.getUserPointer());
  if (o.getUserIndex() != bt::kBodyOwner) return nullptr;
  const auto* body = static_cast<const Rigidbody*>(o.getUserPointer());
  if (child < 0 || static_cast<size_t>(child) >= body->parts_.size()) return nullptr;
  return body->parts_[static_cast<size_t>(child)];
}

std::vector<Touch> PhysicsWorld::touching(float contactOffset) const {
  std::vector<Touch> out;
  btDispatcher* d = world_->getDispatcher();
  for (int i = 0; i < d->getNumManifolds(); ++i) {
    const btPersistentManifold* m = d->getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      Collider* c0 = colliderAt(*m->getBody0(), p.m_index0);
      Collider* c1 = colliderAt(*m->getBody1(), p.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      bool trigger = c0->isTrigger() || c1->isTrigger();
      if (trigger ? p.getDistance() >= 0.0f : p.getDistance() > contactOffset) continue;
      bool flip = c1->id_ < c0->id_;  // normalWorldOnB points from body 1 towards body 0
      Collider* lo = flip ? c1 : c0;
      Collider* hi = flip ? c0 : c1;
      if (out.empty() || out.back().a != lo || out.back().b != hi) {
        out.emplace_back();
        out.back().a = lo;
        out.back().b = hi;
      }
      Touch& t = out.back();
      glm::vec3 normal = bt::vec(p.m_normalWorldOnB) * (flip ? -1.0f : 1.0f);
      glm::vec3 point = 0.5f * (bt::vec(p.getPositionWorldOnA()) + bt::vec(p.getPositionWorldOnB()));
      t.contacts.push_back({point, normal, p.getDistance(), lo, hi});
      t.impulse += normal * p.getAppliedImpulse();
    }
  }
  // Callbacks come in registration order; a pair split over several manifolds (compound parts) becomes one.
  auto key = [](const Touch& t) { return std::pair(t.a->id_, t.b->id_); };
  std::stable_sort(out.begin(), out.end(), [&](const Touch& x, const Touch& y) { return key(x) < key(y); });
  size_t kept = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    if (kept > 0 && key(out[kept - 1]) == key(out[i])) {
      Touch& into = out[kept - 1];
      into.contacts.insert(into.contacts.end(), out[i].contacts.begin(), out[i].contacts.end());
      into.impulse += out[i].impulse;
    } else {
      if (kept != i) out[kept] = std::move(out[i]);
      ++kept;
    }
  }
  out.resize(kept);
  return out;
}

}  // namespace qv
