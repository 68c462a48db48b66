// A named scene object: a transform, a tag, an active flag and its components.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/message.h"
#include "engine/core/transform.h"

namespace qv {

class Behaviour;
class Scene;

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  uint64_t id() const { return id_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  Engine& engine() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_ && !destroyed_; }
  void setActive(bool active);
  bool isDestroyed() const { return destroyed_; }

  // Components. add() attaches and, in a running scene, wakes the component at once.
  template <class T, class... Args>
  T& add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  template <class T>
  T* get() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAll() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object's component, or the first one found among its descendants (inactive ones too when asked).
  template <class T>
  T* getInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy())
      if (T* t = get<T>()) return t;
    for (Transform* c : transform_.children())
      if (T* t = c->gameObject().getInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* getInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject().get<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

  // Sends a named message to every behaviour on this object that answers it, now.
  // Returns true when at least one answered. An inactive object answers nothing. A required message that
  // nobody answers is logged, and throws in strict mode; mark a receiver that may be missing Optional.
  bool send(std::string_view message, const MessageArg& arg = {}, Receiver receiver = Receiver::Required);
  // The same to this object and then every descendant, depth first.
  bool broadcast(std::string_view message, const MessageArg& arg = {}, Receiver receiver = Receiver::Required);

  // Weak handle for behaviours that keep references to other objects.
  std::weak_ptr<GameObject> weak() { return weak_from_this(); }

 private:
  friend class Scene;
  friend class Transform;
  void attach(std::unique_ptr<Component> c);
  void hierarchyChanged();
  void refreshActive(bool parentActive);
  bool deliver(std::string_view message, const MessageArg& arg, int& answered);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  uint64_t id_;
  Transform transform_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<Behaviour*> behaviours_;
};

// A reference to a component that goes null when its object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* c) : ptr_(c) {
    if (c) obj_ = c->gameObject().weak();
  }
  T* get() const {
    auto o = obj_.lock();
    return (o && !o->isDestroyed()) ? ptr_ : nullptr;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  std::weak_ptr<GameObject> obj_;
  T* ptr_ = nullptr;
};

// A reference to an object that goes null when it is destroyed.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(GameObject* o) {
    if (o) obj_ = o->weak();
  }
  GameObject* get() const {
    auto o = obj_.lock();
    return (o && !o->isDestroyed()) ? o.get() : nullptr;
  }
  GameObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  std::weak_ptr<GameObject> obj_;
};

}  // namespace qv
