// A UI element's reference to another object (a toggle's check mark, a scroll view's content) that follows
// cloning: a link into the template's own hierarchy points at the matching object of the copy.
#pragma once
#include <optional>
#include <string>

#include "engine/core/game_object.h"

namespace qv {

class UiLink {
 public:
  UiLink() = default;
  explicit UiLink(GameObject* target) { set(target); }

  void set(GameObject* target) {
    target_ = ObjectRef(target);
    path_.reset();
  }
  GameObject* get() const { return target_.get(); }
  template <class T>
  T* component() const {
    GameObject* o = get();
    return o ? o->get<T>() : nullptr;
  }

  // For a component's clone(): the link as a path below `owner` when the target lies inside it.
  UiLink forClone(const GameObject& owner) const;
  // In the copy's onAttached(): turns a recorded path into the object below the new owner.
  void resolve(GameObject& owner);

 private:
  ObjectRef target_;
  std::optional<std::string> path_;  // "" is the owner itself
};

}  // namespace qv
