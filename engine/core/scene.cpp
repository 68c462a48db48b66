// Scenes: creating, cloning, finding and destroying objects; the behaviour list the frame loop walks.
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"

namespace qv {

// Owns a scene's objects through objects_ and keeps plain pointers to their behaviours in
// behaviours_ and toStart_. Removal has two stages: takeOut() marks objects destroyed and nulls
// their list entries, then compact() closes the gaps and frees the memory once no loop is walking
// the lists. A behaviour's slot_ is its index in behaviours_, so whatever moves entries has to
// renumber them. On loading, awakeAll() comes before startAll(), because a start step runs only
// for a behaviour that has woken.
Scene::Scene(Engine& engine, std::string name, int index)
    : engine_(engine), name_(std::move(name)), index_(index), loadedAt_(engine.time().time) {}

// Runs the detach hooks while the scene's lists still exist, before the members are torn down.
Scene::~Scene() { destroyAll(); }

double Scene::timeSinceLoad() const { return engine_.time().time - loadedAt_; }

GameObject& Scene::create(std::string name, GameObject* parent) {
  auto obj = std::make_shared<GameObject>(*this, std::move(name));
  GameObject& ref = *obj;
  objects_.push_back(std::move(obj));
  if (parent) ref.transform().setParent(&parent->transform(), false);
  return ref;
}

// The active flag is written directly, so hierarchyChanged() is called once the copy has its
// parent. A component whose clone() gives null is left out of the copy.
GameObject& Scene::clone(GameObject& original, GameObject* parent) {
  GameObject& copy = create(original.name(), nullptr);
  copy.setTag(original.tag());
  copy.activeSelf_ = original.activeSelf();
  Transform& t = copy.transform();
  t.setLocalPosition(original.transform().localPosition());
  t.setLocalRotation(original.transform().localRotation());
  t.setLocalScale(original.transform().localScale());
  if (parent) t.setParent(&parent->transform(), false);
  copy.hierarchyChanged();
  // Children first, so that the copy's behaviours find them when they wake.
  std::vector<Transform*> kids = original.transform().children();
  for (Transform* k : kids) clone(k->gameObject(), &copy);
  for (const auto& c : original.components())
    if (auto dup = c->clone()) copy.attach(std::move(dup));
  return copy;
}

void Scene::registerBehaviour(Behaviour* b) {
  b->slot_ = behaviours_.size();
  behaviours_.push_back(b);
  toStart_.push_back(b);
}

// The entry is nulled rather than erased, so loops that run by index and the slots of later
// behaviours stay right. SIZE_MAX marks a behaviour as belonging to no list, which startPending()
// relies on.
void Scene::unregisterBehaviour(Behaviour* b) {
  if (b->slot_ < behaviours_.size() && behaviours_[b->slot_] == b) behaviours_[b->slot_] = nullptr;
  b->slot_ = SIZE_MAX;
  std::replace(toStart_.begin(), toStart_.end(), b, static_cast<Behaviour*>(nullptr));
  needsCompact_ = true;
}

void Scene::awakeAll() {
  running_ = true;
  // The count is taken first and the loop goes by index, since a wake step can add behaviours and
  // make the vector reallocate.
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i)
    if (Behaviour* b = behaviours_[i]) b->wake();
}

void Scene::startAll() { startPending(); }

void Scene::startPending() {
  if (toStart_.empty()) return;
  // Start steps may add behaviours: those wait for the next pass.
  std::vector<Behaviour*> batch;
  batch.swap(toStart_);
  for (Behaviour*& b : batch) {
    if (!b) continue;
    if (b->isActiveAndEnabled() && b->awoken()) {
      b->runStartIfDue();
      b = nullptr;
    }
  }
  // A behaviour taken out during the pass has slot SIZE_MAX and is dropped here. Those kept go
  // behind newcomers: if A's start adds B while C is inactive, toStart_ ends as B, C.
  for (Behaviour* b : batch)
    if (b && b->slot_ != SIZE_MAX) toStart_.push_back(b);  // disabled or inactive: starts when it comes alive
}

// Only a weak reference is kept, so an object freed earlier is skipped when its time comes. A
// negative delay counts as zero.
void Scene::destroy(GameObject& obj, double delaySeconds) {
  destroys_.push_back({obj.weak(), engine_.time().time + std::max(0.0, delaySeconds)});
}

void Scene::destroyNow(GameObject& obj) {
  Transform* p = obj.transform().parent();
  takeOut(obj);
  if (p) obj.transform().detachFromParent();
  // Compacting frees objects, so inside a frame or a behaviour loop, where callers may still be
  // using them, it is left for later.
  if (iterating_ == 0 && !engine_.inFrame()) compact();
}

// Works from the leaves up: with B under A, B's hooks run before A's. Links inside the subtree
// stay in place; the caller detaches only the top object, and compact() clears the rest. A second
// call on the same object does nothing.
void Scene::takeOut(GameObject& obj) {
  if (obj.destroyed_) return;
  std::vector<Transform*> kids = obj.transform().children();
  for (Transform* k : kids) takeOut(k->gameObject());
  obj.destroyed_ = true;
  // The hooks run over a copied list, so one that changes the object's components does not upset
  // the loop.
  std::vector<Component*> list;
  for (auto& c : obj.components_) list.push_back(c.get());
  for (Component* c : list) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
      b->onDetached();
      unregisterBehaviour(b);
    } else {
      c->onDetached();
    }
  }
  needsCompact_ = true;
}

void Scene::flushDestroys() {
  double now = engine_.time().time;
  std::vector<PendingDestroy> due;
  // Entries still waiting move to the front and due ones to the back. With a clock of 5.0, an
  // entry due at 5.0 goes now and one due at 5.5 stays.
  auto it = std::stable_partition(destroys_.begin(), destroys_.end(),
                                  [&](const PendingDestroy& d) { return d.due > now + 1e-9; });
  due.assign(it, destroys_.end());
  // The due entries leave destroys_ before any hook runs, so a hook may call destroy(); its
  // request waits for the next flush.
  destroys_.erase(it, destroys_.end());
  for (auto& d : due)
    if (auto o = d.obj.lock()) {
      Transform* p = o->transform().parent();
      takeOut(*o);
      if (p) o->transform().detachFromParent();
    }
  if (needsCompact_ && iterating_ == 0) compact();
}

void Scene::compact() {
  needsCompact_ = false;
  behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
  // Closing gaps shifts entries: from A, null, C, the slot of C goes from 2 to 1. With a stale
  // slot, unregisterBehaviour() would miss its entry.
  for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = i;
  toStart_.erase(std::remove(toStart_.begin(), toStart_.end(), nullptr), toStart_.end());
  // Free destroyed objects; hold them until all are out so that parents and children go together.
  std::vector<std::shared_ptr<GameObject>> dead;
  auto it = std::stable_partition(objects_.begin(), objects_.end(),
                                  [](const std::shared_ptr<GameObject>& o) { return !o->isDestroyed(); });
  dead.assign(std::make_move_iterator(it), std::make_move_iterator(objects_.end()));
  objects_.erase(it, objects_.end());
  // Cuts the links between dead and living objects, so no survivor keeps a pointer to a freed
  // transform.
  for (auto& o : dead) {
    Transform& t = o->transform();
    if (t.parent_ && !t.parent_->gameObject().isDestroyed()) t.detachFromParent();
    for (Transform* k : t.children_)
      if (!k->gameObject().isDestroyed()) k->parent_ = nullptr;  // parented after the destroy: becomes a root
  }
  // The dead still point at each other; these links go before the first of them is freed.
  for (auto& o : dead) {
    o->transform().parent_ = nullptr;
    o->transform().children_.clear();
  }
  dead.clear();
}

void Scene::destroyAll() {
  std::vector<GameObject*> rootsNow = roots();
  for (GameObject* r : rootsNow) takeOut(*r);
  // Unloading compacts whatever loop count is left, so the objects are freed here and not at a
  // later flush.
  iterating_ = 0;
  compact();
  running_ = false;
}

// Takes over an object given up by release(), then fetches its children one by one from their old
// scene. Behaviours that have already started are not queued for another start.
void Scene::adopt(std::shared_ptr<GameObject> obj) {
  obj->scene_ = this;
  for (Behaviour* b : obj->behaviours_) {
    b->slot_ = behaviours_.size();
    behaviours_.push_back(b);
    if (!b->started()) toStart_.push_back(b);
  }
  std::vector<Transform*> kids = obj->transform().children();
  GameObject& moved = *obj;
  objects_.push_back(std::move(obj));
  // Moved while its old scene was still waking its behaviours: the ones not yet woken wake here.
  if (running_ && moved.activeInHierarchy())
    for (Behaviour* b : std::vector<Behaviour*>(moved.behaviours_)) b->wake();
  for (Transform* k : kids) {
    std::shared_ptr<GameObject> child = k->gameObject().scene().release(k->gameObject());
    if (child) adopt(std::move(child));
  }
}

// Hands ownership to the caller, or gives null when the object is not in this scene. Only this
// object is released; adopt() sees to the children.
std::shared_ptr<GameObject> Scene::release(GameObject& obj) {
  for (auto it = objects_.begin(); it != objects_.end(); ++it)
    if (it->get() == &obj) {
      std::shared_ptr<GameObject> out = std::move(*it);
      objects_.erase(it);
      for (Behaviour* b : out->behaviours_) unregisterBehaviour(b);
      // The behaviours stay alive: they keep their life-cycle state in the new scene.
      return out;
    }
  return nullptr;
}

GameObject* Scene::find(std::string_view name) const {
  for (const auto& o : objects_)
    if (o->name() == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

// Destroyed objects remain in objects_ until compact(), so they have to be ruled out here.
GameObject* Scene::findIncludingInactive(std::string_view name) const {
  for (const auto& o : objects_)
    if (o->name() == name && !o->isDestroyed()) return o.get();
  return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o->tag() == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> Scene::roots() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->transform().parent() && !o->isDestroyed()) out.push_back(o.get());
  return out;
}

}  // namespace qv
