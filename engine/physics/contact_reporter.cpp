// Contact and trigger callbacks: the pair table, the event queue and delivery to behaviours.
#include "engine/physics/contact_reporter.h"

#include <algorithm>
#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace qv {

ContactReporter::Key ContactReporter::keyOf(const Collider& a, const Collider& b) {
  return a.id_ < b.id_ ? Key{a.id_, b.id_} : Key{b.id_, a.id_};
}

// Solid pairs need a dynamic body to be worth a callback (a kinematic body resting on the floor is not news);
// a trigger needs a rigidbody on one side, which the world's filter already guarantees.
bool ContactReporter::reportable(const Collider& a, const Collider& b) {
  Rigidbody* ra = a.attachedRigidbody();
  Rigidbody* rb = b.attachedRigidbody();
  if (ra && ra == rb) return false;  // two parts of one body
  if (a.isTrigger() || b.isTrigger()) return ra || rb;
  return (ra && !ra->isKinematic()) || (rb && !rb->isKinematic());
}

ContactReporter::Side ContactReporter::sideOf(Collider& c) {
  Side s;
  s.collider = &c;
  s.body = c.attachedRigidbody();
  s.object = c.gameObject().shared_from_this();
  if (s.body && &s.body->gameObject() != &c.gameObject()) s.bodyObject = s.body->gameObject().shared_from_this();
  return s;
}

ContactReporter::Event ContactReporter::exitOf(const Key& key, const Pair& p) {
  Event e{Phase::Exit, key, p.trigger, sideOf(*p.a), sideOf(*p.b), {}, {}, {}, {}};
  e.a.hears = p.toldA && !p.a->gameObject().isDestroyed();  // a destroyed side will never hear it
  e.b.hears = p.toldB && !p.b->gameObject().isDestroyed();
  return e;
}

void ContactReporter::report(std::vector<Touch> touching) {
  std::erase_if(touching, [](const Touch& t) { return !reportable(*t.a, *t.b); });
  auto byKey = [](const Touch& x, const Touch& y) { return keyOf(*x.a, *x.b) < keyOf(*y.a, *y.b); };
  if (!std::is_sorted(touching.begin(), touching.end(), byKey)) std::sort(touching.begin(), touching.end(), byKey);
  // One walk over the old pairs and the new touches, both in key order, so that callbacks come in that order.
  auto it = pairs_.begin();
  auto endOld = [&](const Key* upTo) {
    while (it != pairs_.end() && (!upTo || it->first < *upTo)) {
      queue_.push_back(exitOf(it->first, it->second));
      it = pairs_.erase(it);
    }
  };
  for (Touch& t : touching) {
    Key key = keyOf(*t.a, *t.b);
    endOld(&key);
    Phase phase = Phase::Stay;
    if (it == pairs_.end() || it->first != key) {
      it = pairs_.emplace_hint(it, key, Pair{t.a, t.b, t.a->isTrigger() || t.b->isTrigger()});
      phase = Phase::Enter;
    }
    Event e{phase, key, it->second.trigger, sideOf(*t.a), sideOf(*t.b), std::move(t.contacts), t.impulse,
            t.velocityA, t.velocityB};
    queue_.push_back(std::move(e));
    ++it;
  }
  endOld(nullptr);
  run(nullptr);
}

void ContactReporter::forget(Collider& c, bool quietly) {
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->second.a == &c || it->second.b == &c) {
      if (!quietly) {
        Event e = exitOf(it->first, it->second);
        if (e.a.hears || e.b.hears) queue_.push_back(std::move(e));
      }
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
}

void ContactReporter::flush(const Scene* silent) { run(silent); }

void ContactReporter::clear() {
  pairs_.clear();
  queue_.clear();
}

void ContactReporter::run(const Scene* silent) {
  if (running_) return;  // a callback's destroy or disable: the outer loop delivers what it queues
  running_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{running_};
  while (!queue_.empty()) {
    Event e = std::move(queue_.front());
    queue_.pop_front();
    deliver(e, true, silent);
    deliver(e, false, silent);
  }
}

void ContactReporter::deliver(Event& e, bool toA, const Scene* silent) {
  Side& self = toA ? e.a : e.b;
  Side& other = toA ? e.b : e.a;
  if (e.phase == Phase::Exit) {
    if (!self.hears) return;
  } else {
    // A pair that ended meanwhile (one side destroyed or disabled by an earlier callback) has its Exit queued.
    auto it = pairs_.find(e.key);
    if (it == pairs_.end()) return;
    bool& told = toA ? it->second.toldA : it->second.toldB;
    if (e.phase == Phase::Stay && !told) return;
    told = true;
  }
  GameObject* targets[2] = {self.object.get(), self.bodyObject.get()};
  std::optional<Collision> collision;  // built once, and only when someone listens (most floors do not)
  for (GameObject* obj : targets) {
    if (!obj || !obj->activeInHierarchy() || obj->behaviours().empty()) continue;
    if (silent && &obj->scene() == silent) continue;
    if (!e.trigger && !collision) collision = collisionFor(e, toA);
    call(*obj, e.phase, *other.collider, collision ? &*collision : nullptr);
  }
}

Collision ContactReporter::collisionFor(const Event& e, bool toA) {
  const Side& self = toA ? e.a : e.b;
  const Side& other = toA ? e.b : e.a;
  Collision c;
  c.collider = other.collider;
  c.gameObject = other.object.get();
  c.rigidbody = other.body;
  c.thisCollider = self.collider;
  c.relativeVelocity = toA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
  c.impulse = toA ? e.impulse : -e.impulse;
  c.contacts = e.contacts;
  if (!toA)
    for (ContactPoint& p : c.contacts) {
      p.normal = -p.normal;
      std::swap(p.thisCollider, p.otherCollider);
    }
  return c;
}

void ContactReporter::call(GameObject& obj, Phase phase, Collider& other, const Collision* collision) {
  std::vector<Behaviour*> list = obj.behaviours();  // a callback may add behaviours
  for (Behaviour* b : list) {
    if (!obj.activeInHierarchy()) return;  // destroyed or deactivated by an earlier behaviour
    if (!b->isActiveAndEnabled()) continue;
    switch (phase) {
      case Phase::Enter:
        collision ? b->onCollisionEnter(*collision) : b->onTriggerEnter(other);
        break;
      case Phase::Stay:
        collision ? b->onCollisionStay(*collision) : b->onTriggerStay(other);
        break;
      case Phase::Exit:
        collision ? b->onCollisionExit(*collision) : b->onTriggerExit(other);
        break;
    }
  }
}

}  // namespace qv
