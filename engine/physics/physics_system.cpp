// The physics system: registration of colliders and bodies, their placement in the Bullet world, the fixed step.
//
// [SECTION] set-up and scenes
// [SECTION] registration
// [SECTION] placement
// [SECTION] the fixed step
// Ray casts live in physics_system_raycast.cpp.
#include "engine/physics/physics_system.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/finite.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace qv {

namespace {

// Below these speeds for two seconds a body falls asleep. Bullet's defaults (0.8 m/s) stop slow rolls.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

struct Pose {
  glm::vec3 position;
  glm::quat rotation;
};

// The collider's shape pose in the world: its object's pose with the scaled centre.
Pose worldPose(const Collider& c) {
  const Transform& t = c.gameObject().transform();
  glm::quat r = t.rotation();
  return {t.position() + r * (t.lossyScale() * c.center()), r};
}

// The pose of a compound child relative to its body's object. Parts on the body's own object skip the
// round trip through world space, so that nothing drifts.
Pose partPose(const Collider& c, const Rigidbody& rb) {
  const Transform& t = c.gameObject().transform();
  if (&c.gameObject() == &rb.gameObject()) return {t.lossyScale() * c.center(), glm::quat(1, 0, 0, 0)};
  const Transform& bt = rb.gameObject().transform();
  glm::quat inv = glm::inverse(bt.rotation());
  Pose w = worldPose(c);
  return {inv * (w.position - bt.position()), inv * w.rotation};
}

glm::vec3 absScale(const Collider& c) { return glm::abs(c.gameObject().transform().lossyScale()); }

// Inertia of a compound: each child gets a share of the mass by the volume of its box, then the parallel
// axis theorem. Bullet's own compound inertia treats the whole compound as one box.
btVector3 compoundInertia(const btCompoundShape& comp, float mass) {
  int n = comp.getNumChildShapes();
  if (n == 0) return btVector3(0.1f, 0.1f, 0.1f) * mass;  // a body with no solid collider still turns
  std::vector<float> volume(static_cast<size_t>(n));
  float total = 0.0f;
  for (int i = 0; i < n; ++i) {
    btVector3 lo, hi;
    btTransform id;
    id.setIdentity();
    comp.getChildShape(i)->getAabb(id, lo, hi);
    btVector3 e = hi - lo;
    volume[static_cast<size_t>(i)] = e.x() * e.y() * e.z();
    total += volume[static_cast<size_t>(i)];
  }
  btVector3 inertia(0, 0, 0);
  for (int i = 0; i < n; ++i) {
    float m = total > 0.0f ? mass * volume[static_cast<size_t>(i)] / total : mass / static_cast<float>(n);
    btVector3 local;
    comp.getChildShape(i)->calculateLocalInertia(m, local);
    const btTransform& ct = comp.getChildTransform(i);
    const btMatrix3x3& r = ct.getBasis();
    btVector3 d = ct.getOrigin();
    for (int j = 0; j < 3; ++j) {
      float rotated = 0.0f;
      for (int k = 0; k < 3; ++k) rotated += r[j][k] * r[j][k] * local[k];
      inertia[j] += rotated + m * (d.length2() - d[j] * d[j]);
    }
  }
  return inertia;
}

}  // namespace

// [SECTION] set-up and scenes

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine) {
  layerMasks_.fill(kAllLayers);
  world_ = std::make_unique<PhysicsWorld>(gravity_, layerMasks_);
}

PhysicsSystem::~PhysicsSystem() {
  for (Collider* c : std::vector<Collider*>(colliders_)) release(*c);
  for (Rigidbody* rb : std::vector<Rigidbody*>(bodies_)) release(*rb);
  colliders_.clear();
  bodies_.clear();
  reporter_.clear();  // may free destroyed objects it was holding: their components no longer know us
  world_.reset();
}

void PhysicsSystem::setGravity(const glm::vec3& g) {
  if (!finite(g)) return;
  gravity_ = g;
  world_->bullet().setGravity(bt::vec(g));
  for (Rigidbody* rb : bodies_) {
    applySettings(*rb);
    if (rb->inWorld_) rb->body_->activate();
  }
}

void PhysicsSystem::setContactOffset(float metres) {
  if (std::isfinite(metres) && metres >= 0.0f) contactOffset_ = metres;
}

void PhysicsSystem::setLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) {
    engine_.log().line("physics layers " + std::to_string(a) + " and " + std::to_string(b) + ": outside 0-31");
    return;
  }
  uint32_t ba = 1u << a, bb = 1u << b;
  layerMasks_[static_cast<size_t>(a)] = collide ? layerMasks_[static_cast<size_t>(a)] | bb
                                                : layerMasks_[static_cast<size_t>(a)] & ~bb;
  layerMasks_[static_cast<size_t>(b)] = collide ? layerMasks_[static_cast<size_t>(b)] | ba
                                                : layerMasks_[static_cast<size_t>(b)] & ~ba;
  replaceAll();  // existing broadphase pairs are only filtered when they form
}

bool PhysicsSystem::layersCollide(int a, int b) const {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
  return (layerMasks_[static_cast<size_t>(a)] >> b) & 1u;
}

int PhysicsSystem::objectsInWorld() const { return world_->bullet().getNumCollisionObjects(); }

void PhysicsSystem::sceneLoading(Scene&) { freshWorld(); }

// The scene's colliders and bodies leave now, before its objects are destroyed; objects kept across the load
// hear the Exit of their contacts with them at once, while everything still exists.
void PhysicsSystem::sceneUnloading(Scene& scene) {
  std::vector<Collider*> cs;
  for (Collider* c : colliders_)
    if (&c->gameObject().scene() == &scene) cs.push_back(c);
  std::vector<Rigidbody*> rbs;
  for (Rigidbody* rb : bodies_)
    if (&rb->gameObject().scene() == &scene) rbs.push_back(rb);
  for (Collider* c : cs) detach(*c);
  for (Rigidbody* rb : rbs) detach(*rb);
  reporter_.flush(&scene);
}

void PhysicsSystem::freshWorld() {
  for (Rigidbody* rb : bodies_)
    if (rb->inWorld_) {
      world_->bullet().removeRigidBody(rb->body_.get());
      rb->inWorld_ = false;
    }
  for (Collider* c : colliders_)
    if (c->inWorld_) {
      world_->bullet().removeCollisionObject(c->object_.get());
      c->inWorld_ = false;
    }
  world_.reset();
  world_ = std::make_unique<PhysicsWorld>(gravity_, layerMasks_);
  replaceAll();
}

void PhysicsSystem::replaceAll() {
  for (Rigidbody* rb : bodies_) placeBody(*rb);
  for (Collider* c : colliders_) placeStandalone(*c);
}

// [SECTION] registration

void PhysicsSystem::attach(Collider& c) {
  c.system_ = this;
  c.id_ = nextId_++;
  c.shapeScale_ = glm::vec3(-1.0f);
  colliders_.push_back(&c);
  c.body_ = bodyFor(c);
  c.live_ = wantsWorld(c);
  c.placedTrigger_ = c.trigger_;
  placeStandalone(c);
  if (c.body_ && !c.trigger_) placeBody(*c.body_);
}

void PhysicsSystem::detach(Collider& c) {
  if (c.system_ != this) return;
  if (c.live_) reporter_.forget(c);
  c.live_ = false;
  std::erase(colliders_, &c);
  Rigidbody* rb = c.body_;
  if (rb && c.part_ >= 0) placeBody(*rb);  // out of the compound before its shape goes
  release(c);
}

void PhysicsSystem::changed(Collider& c) {
  bool live = wantsWorld(c);
  if (c.live_ && (!live || c.trigger_ != c.placedTrigger_)) reporter_.forget(c);
  c.live_ = live;
  c.placedTrigger_ = c.trigger_;
  bool wasPart = c.part_ >= 0;
  if (wasPart) placeBody(*c.body_);  // leaves the compound before its shape is rebuilt
  placeStandalone(c);
  if (!wasPart && c.body_ && !c.trigger_) placeBody(*c.body_);
}

void PhysicsSystem::attach(Rigidbody& rb) {
  rb.system_ = this;
  rb.id_ = nextId_++;
  rb.compound_ = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, rb.compound_.get(), btVector3(0, 0, 0));
  rb.body_ = std::make_unique<btRigidBody>(info);
  rb.body_->setUserPointer(&rb);
  rb.body_->setUserIndex(bt::kBodyOwner);
  rb.body_->setLinearVelocity(bt::vec(rb.velocity_));
  rb.body_->setAngularVelocity(bt::vec(rb.angularVelocity_));
  rb.poseKnown_ = false;
  bodies_.push_back(&rb);
  reattachColliders();
  placeBody(rb);
}

void PhysicsSystem::detach(Rigidbody& rb) {
  if (rb.system_ != this) return;
  std::erase(bodies_, &rb);
  std::vector<Collider*> orphans;
  for (Collider* c : colliders_)
    if (c->body_ == &rb) {
      c->body_ = nullptr;
      c->part_ = -1;
      orphans.push_back(c);
    }
  release(rb);
  reattachColliders();
  for (Collider* c : orphans)
    if (!c->body_) placeStandalone(*c);  // static from now on
}

void PhysicsSystem::changed(Rigidbody& rb) {
  placeBody(rb);
  for (Collider* c : colliders_)
    if (c->body_ == &rb && c->trigger_) placeStandalone(*c);  // their group follows the body's kind
}

void PhysicsSystem::tuned(Rigidbody& rb) {
  applySettings(rb);
  if (rb.inWorld_) rb.body_->activate();
}

void PhysicsSystem::layerChanged(GameObject& obj) {
  for (Rigidbody* rb : bodies_)
    if (&rb->gameObject() == &obj) placeBody(*rb);
  for (Collider* c : colliders_)
    if (&c->gameObject() == &obj) placeStandalone(*c);
}

void PhysicsSystem::release(Collider& c) {
  if (c.inWorld_) world_->bullet().removeCollisionObject(c.object_.get());
  c.inWorld_ = false;
  c.object_.reset();
  c.shape_.reset();
  c.body_ = nullptr;
  c.part_ = -1;
  c.system_ = nullptr;
}

void PhysicsSystem::release(Rigidbody& rb) {
  if (rb.inWorld_) world_->bullet().removeRigidBody(rb.body_.get());
  rb.inWorld_ = false;
  rb.velocity_ = bt::vec(rb.body_->getLinearVelocity());
  rb.angularVelocity_ = bt::vec(rb.body_->getAngularVelocity());
  for (Collider* c : rb.parts_) c->part_ = -1;
  rb.parts_.clear();
  rb.body_.reset();
  rb.compound_.reset();
  rb.system_ = nullptr;
}

// [SECTION] placement

bool PhysicsSystem::wantsWorld(const Collider& c) const {
  return c.system_ == this && c.enabled_ && c.gameObject().activeInHierarchy();
}

bool PhysicsSystem::wantsWorld(const Rigidbody& rb) const {
  return rb.system_ == this && rb.gameObject().activeInHierarchy();
}

Rigidbody* PhysicsSystem::bodyFor(const Collider& c) const {
  for (const Transform* t = &c.gameObject().transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject().get<Rigidbody>(); rb && rb->system_ == this) return rb;
  return nullptr;
}

// A rigidbody came or went: colliders below it may now belong to another body, or to none.
void PhysicsSystem::reattachColliders() {
  std::vector<Rigidbody*> gained;
  for (Collider* c : colliders_) {
    Rigidbody* now = bodyFor(*c);
    if (now == c->body_) continue;
    Rigidbody* old = c->body_;
    c->body_ = now;
    if (old && c->part_ >= 0) placeBody(*old);
    placeStandalone(*c);
    if (now && std::find(gained.begin(), gained.end(), now) == gained.end()) gained.push_back(now);
  }
  for (Rigidbody* rb : gained) placeBody(*rb);
}

void PhysicsSystem::ensureShape(Collider& c) {
  glm::vec3 scale = absScale(c);
  if (c.shape_ && c.shapeScale_ == scale) return;
  c.shape_ = c.makeShape(scale);
  c.shapeScale_ = scale;
}

// Static colliders and triggers have a Bullet object of their own; a trigger on a body moves with it.
void PhysicsSystem::placeStandalone(Collider& c) {
  if (c.inWorld_) {
    world_->bullet().removeCollisionObject(c.object_.get());
    c.inWorld_ = false;
  }
  if ((c.body_ && !c.trigger_) || !wantsWorld(c)) return;
  ensureShape(c);
  if (!c.object_) {
    c.object_ = std::make_unique<btCollisionObject>();
    c.object_->setUserPointer(&c);
    c.object_->setUserIndex(bt::kColliderOwner);
  }
  btCollisionObject& o = *c.object_;
  o.setCollisionShape(c.shape_.get());
  int flags = c.trigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  int group = bt::kStaticGroup;
  if (c.body_) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    group = c.body_->kinematic_ ? bt::kKinematicGroup : bt::kDynamicGroup;
    o.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // As Bullet does for static bodies: a pair of a static collider and a sleeping body is then not
    // recomputed every step. A static collider that moves wakes what it may touch (wakeBodiesNear).
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    o.forceActivationState(ISLAND_SLEEPING);
  }
  o.setCollisionFlags(flags);
  Pose p = worldPose(c);
  o.setWorldTransform(bt::pose(p.position, p.rotation));
  o.setInterpolationWorldTransform(o.getWorldTransform());
  c.placedPosition_ = p.position;
  c.placedRotation_ = p.rotation;
  world_->bullet().addCollisionObject(&o, group, group == bt::kStaticGroup ? bt::kStaticMask : bt::kMovingMask);
  c.inWorld_ = true;
  if (!c.body_) wakeBodiesNear(c);
}

void PhysicsSystem::buildCompound(Rigidbody& rb) {
  btCompoundShape& comp = *rb.compound_;
  while (comp.getNumChildShapes() > 0) comp.removeChildShapeByIndex(comp.getNumChildShapes() - 1);
  for (Collider* c : rb.parts_) c->part_ = -1;
  rb.parts_.clear();
  for (Collider* c : colliders_) {
    if (c->body_ != &rb || c->trigger_ || !wantsWorld(*c)) continue;
    ensureShape(*c);
    Pose p = partPose(*c, rb);
    c->placedPosition_ = p.position;
    c->placedRotation_ = p.rotation;
    c->part_ = static_cast<int>(rb.parts_.size());
    rb.parts_.push_back(c);
    comp.addChildShape(bt::pose(p.position, p.rotation), c->shape_.get());
  }
  comp.recalculateLocalAabb();
}

void PhysicsSystem::placeBody(Rigidbody& rb) {
  btRigidBody& b = *rb.body_;
  if (rb.inWorld_) {
    world_->bullet().removeRigidBody(&b);
    rb.inWorld_ = false;
  }
  buildCompound(rb);
  b.setCollisionShape(rb.compound_.get());
  applySettings(rb);
  if (!wantsWorld(rb)) return;
  const Transform& t = rb.gameObject().transform();
  glm::vec3 p = t.position();
  glm::quat r = t.rotation();
  // A body placed again keeps its simulated pose unless its transform was moved since the last step.
  if (!rb.poseKnown_ || p != rb.syncedPosition_ || r != rb.syncedRotation_) {
    b.setWorldTransform(bt::pose(p, r));
    b.setInterpolationWorldTransform(b.getWorldTransform());
    rb.syncedPosition_ = p;
    rb.syncedRotation_ = r;
    rb.poseKnown_ = true;
  }
  bool solid = !rb.parts_.empty();
  int group = solid ? (rb.kinematic_ ? bt::kKinematicGroup : bt::kDynamicGroup) : 0;
  world_->bullet().addRigidBody(&b, group, solid ? bt::kMovingMask : 0);
  rb.inWorld_ = true;
  if (!rb.kinematic_) b.activate();  // a sleeping body would not notice its new shape
}

void PhysicsSystem::applySettings(Rigidbody& rb) {
  btRigidBody& b = *rb.body_;
  int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (rb.kinematic_) {
    b.setMassProps(0.0f, btVector3(0, 0, 0));  // sets the static flag, replaced just below
    b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    b.setMassProps(rb.mass_, compoundInertia(*rb.compound_, rb.mass_));
    b.setCollisionFlags(flags);
    if (b.getActivationState() == DISABLE_DEACTIVATION) b.forceActivationState(ACTIVE_TAG);
  }
  b.updateInertiaTensor();
  bool gravity = rb.useGravity_ && !rb.kinematic_;
  b.setFlags(gravity ? b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.setGravity(gravity ? bt::vec(gravity_) : btVector3(0, 0, 0));
  // Bullet keeps (1 - d)^dt of the velocity per step: d = 1 - e^-drag gives e^(-drag * t).
  b.setDamping(1.0f - std::exp(-rb.drag_), 1.0f - std::exp(-rb.angularDrag_));
  auto factor = [&](int firstBit) {
    uint8_t c = static_cast<uint8_t>(rb.constraints_);
    return btVector3((c >> firstBit) & 1 ? 0.0f : 1.0f, (c >> (firstBit + 1)) & 1 ? 0.0f : 1.0f,
                     (c >> (firstBit + 2)) & 1 ? 0.0f : 1.0f);
  };
  b.setLinearFactor(factor(0));
  b.setAngularFactor(factor(3));
  b.setSleepingThresholds(kSleepLinear, kSleepAngular);
}

// [SECTION] the fixed step

void PhysicsSystem::fixedStep(float dt) {
  for (Rigidbody* rb : bodies_)
    if (rb->inWorld_) prepareStep(*rb, dt);
  syncTransforms();
  world_->step(dt);
  for (Rigidbody* rb : std::vector<Rigidbody*>(bodies_)) writeBack(*rb);
  reportContacts();
}

void PhysicsSystem::prepareStep(Rigidbody& rb, float dt) {
  btRigidBody& b = *rb.body_;
  if (rb.pendingAngularAcceleration_ != glm::vec3(0.0f)) {
    b.setAngularVelocity(b.getAngularVelocity() + bt::vec(rb.pendingAngularAcceleration_ * dt) * b.getAngularFactor());
    rb.pendingAngularAcceleration_ = glm::vec3(0.0f);
  }
  rb.stepStartVelocity_ = bt::vec(b.getLinearVelocity());
}

void PhysicsSystem::syncTransforms() {
  for (Rigidbody* rb : std::vector<Rigidbody*>(bodies_))
    if (rb->inWorld_) syncBody(*rb);
  for (Collider* c : std::vector<Collider*>(colliders_))
    if (c->inWorld_) syncStandalone(*c);
}

// Kinematic bodies go where their transform (or movePosition) says; Bullet turns the move into a velocity
// when it steps. A dynamic body whose transform was moved by hand is teleported there.
void PhysicsSystem::syncBody(Rigidbody& rb) {
  if (syncParts(rb)) placeBody(rb);
  btRigidBody& b = *rb.body_;
  const Transform& t = rb.gameObject().transform();
  glm::vec3 p = t.position();
  glm::quat r = t.rotation();
  if (rb.kinematic_) {
    p = rb.movePosition_.value_or(p);
    r = rb.moveRotation_.value_or(r);
  }
  if (rb.poseKnown_ && p == rb.syncedPosition_ && r == rb.syncedRotation_) return;
  b.setWorldTransform(bt::pose(p, r));
  if (!rb.kinematic_) {
    b.setInterpolationWorldTransform(b.getWorldTransform());
    b.activate();
  }
  rb.syncedPosition_ = p;
  rb.syncedRotation_ = r;
  rb.poseKnown_ = true;
  world_->bullet().updateSingleAabb(&b);
}

// Parts on child objects follow those objects; a changed scale needs new shapes (true: place the body again).
bool PhysicsSystem::syncParts(Rigidbody& rb) {
  bool moved = false;
  for (Collider* c : rb.parts_) {
    if (absScale(*c) != c->shapeScale_) return true;
    if (&c->gameObject() == &rb.gameObject()) continue;
    Pose p = partPose(*c, rb);
    if (p.position == c->placedPosition_ && p.rotation == c->placedRotation_) continue;
    c->placedPosition_ = p.position;
    c->placedRotation_ = p.rotation;
    rb.compound_->updateChildTransform(c->part_, bt::pose(p.position, p.rotation), false);
    moved = true;
  }
  if (moved) rb.compound_->recalculateLocalAabb();
  return false;
}

void PhysicsSystem::syncStandalone(Collider& c) {
  if (absScale(c) != c.shapeScale_) {
    placeStandalone(c);
    return;
  }
  Pose p = worldPose(c);
  if (p.position == c.placedPosition_ && p.rotation == c.placedRotation_) return;
  c.placedPosition_ = p.position;
  c.placedRotation_ = p.rotation;
  btCollisionObject& o = *c.object_;
  o.setWorldTransform(bt::pose(p.position, p.rotation));
  o.setInterpolationWorldTransform(o.getWorldTransform());
  world_->bullet().updateSingleAabb(&o);
  if (!c.body_) wakeBodiesNear(c);  // Bullet does not wake a sleeping body that a static collider moved into
}

void PhysicsSystem::wakeBodiesNear(Collider& c) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (btRigidBody* rb = btRigidBody::upcast(o); rb && !rb->isStaticOrKinematicObject()) rb->activate();
      return true;
    }
  } waker;
  btVector3 lo, hi;
  c.object_->getCollisionShape()->getAabb(c.object_->getWorldTransform(), lo, hi);
  world_->bullet().getBroadphase()->aabbTest(lo, hi, waker);
}

void PhysicsSystem::writeBack(Rigidbody& rb) {
  if (!rb.inWorld_) return;
  Transform& t = rb.gameObject().transform();
  const btTransform& w = rb.body_->getWorldTransform();
  if (rb.kinematic_) {
    if (!rb.movePosition_ && !rb.moveRotation_) return;
    if (rb.movePosition_) t.setPosition(bt::vec(w.getOrigin()));
    if (rb.moveRotation_) t.setRotation(bt::quat(w.getRotation()));
    rb.movePosition_.reset();
    rb.moveRotation_.reset();
  } else if (rb.body_->isActive()) {
    t.setPosition(bt::vec(w.getOrigin()));
    t.setRotation(bt::quat(w.getRotation()));
  }
  // What the transform holds now (it normalises rotations): a later difference means someone moved it.
  rb.syncedPosition_ = t.position();
  rb.syncedRotation_ = t.rotation();
  rb.poseKnown_ = true;
}

void PhysicsSystem::reportContacts() {
  std::vector<Touch> touches = world_->touching(contactOffset_);
  for (Touch& t : touches) {
    if (Rigidbody* ra = t.a->body_) t.velocityA = ra->stepStartVelocity_;
    if (Rigidbody* rb = t.b->body_) t.velocityB = rb->stepStartVelocity_;
  }
  reporter_.report(std::move(touches));
}

}  // namespace qv
