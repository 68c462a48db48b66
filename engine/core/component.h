// The base of everything attached to an object: colliders, sources, renderers, UI elements and behaviours.
#pragma once
#include <memory>

namespace qv {

class Engine;
class GameObject;
class Scene;
class Transform;

class Component {
 public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;

  // A copy for cloning an object from a template; null means the component is not copied.
  // The copy is attached to its new object by the caller.
  virtual std::unique_ptr<Component> clone() const { return nullptr; }

 protected:
  Component() = default;
  // Copying (for clone()) copies the component's settings, never its owner.
  Component(const Component&, int /*copyTag*/) {}
  // Hooks for components that register with an engine system (physics, audio, animation, UI).
  virtual void onAttached() {}                          // the object is in a scene and the component is in place
  virtual void onActiveChanged(bool /*activeNow*/) {}   // active in hierarchy changed
  virtual void onDetached() {}                          // the object is being destroyed

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
};

}  // namespace qv
