// Scene objects: components, activation and message delivery.
#include "engine/core/game_object.h"

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace qv {

// Owns an object's components, keeps its cached active state in step with its parents, and
// delivers named messages to its behaviours. Attached components live in components_, while
// behaviours_ holds raw pointers to those that are behaviours and is the list messages walk.
// Activity flows down from parent to child through refreshActive, and deliver reads the cached
// result. Callbacks can change the scene mid-loop, so the loops that call them work on copies.
GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), id_(scene.engine().nextObjectId()), transform_(*this) {}

// The scene unhooks the hierarchy of destroyed objects before it frees them (Scene::compact).
GameObject::~GameObject() = default;

Engine& GameObject::engine() const { return scene_->engine(); }

void GameObject::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  raw->onAttached();
  if (auto* b = dynamic_cast<Behaviour*>(raw)) {
    behaviours_.push_back(b);
    scene_->registerBehaviour(b);
    // Waking comes last, so the behaviour already has its owner and is registered with the scene.
    if (scene_->running() && activeInHierarchy()) b->wake();
  }
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* p = transform_.parent();
  refreshActive(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::hierarchyChanged() {
  Transform* p = transform_.parent();
  refreshActive(p ? p->gameObject().activeInHierarchy() : true);
}

// Recurses even when this object's state is unchanged. A child with its own flag off stays
// inactive when the parent turns on, since true && false is false.
void GameObject::refreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    std::vector<Component*> list;
    list.reserve(components_.size());
    for (auto& c : components_) list.push_back(c.get());
    for (Component* c : list) {
      if (destroyed_) return;
      c->onActiveChanged(now);
    }
  }
  std::vector<Transform*> kids = transform_.children_;
  for (Transform* k : kids) k->gameObject().refreshActive(activeInHierarchy_);
}

bool GameObject::deliver(std::string_view message, const MessageArg& arg, int& answered) {
  if (!activeInHierarchy()) return false;
  // A copy: a receiver may add or destroy behaviours while it runs.
  std::vector<Behaviour*> list = behaviours_;
  auto keep = weak_from_this();
  for (Behaviour* b : list) {
    // A receiver may have freed this object, so expired() is tested before destroyed_ is read.
    if (keep.expired() || destroyed_) break;
    const MessageTable::Entry* e = b->messages().find(message);
    if (!e) continue;
    if (e->kind != arg.kind()) {
      engine().messageTypeMismatch(*this, message, e->kind, arg.kind());
      // A mismatch does not count as an answer, so a required message can also be reported as
      // unanswered.
      continue;
    }
    e->call(*b, arg);
    ++answered;
  }
  return answered > 0;
}

bool GameObject::send(std::string_view message, const MessageArg& arg, Receiver receiver) {
  int answered = 0;
  deliver(message, arg, answered);
  if (answered == 0 && receiver == Receiver::Required) engine().messageUnanswered(*this, message);
  return answered > 0;
}

bool GameObject::broadcast(std::string_view message, const MessageArg& arg, Receiver receiver) {
  int answered = 0;
  std::vector<GameObject*> order;
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    order.push_back(o);
    const auto& kids = o->transform_.children_;
    // Pushed in reverse so the first child is popped first: children A, B give A, A's descendants,
    // then B.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  std::vector<std::weak_ptr<GameObject>> weak;
  // Weak handles let objects freed by an earlier receiver be skipped.
  for (GameObject* o : order) weak.push_back(o->weak_from_this());
  for (auto& w : weak)
    if (auto o = w.lock()) o->deliver(message, arg, answered);
  if (answered == 0 && receiver == Receiver::Required) engine().messageUnanswered(*this, message);
  return answered > 0;
}

}  // namespace qv
