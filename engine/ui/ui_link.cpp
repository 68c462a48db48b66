// Clone-following object links.
#include "engine/ui/ui_link.h"

namespace qv {

// Carries a link across cloning in two steps: forClone climbs from the target and records the
// names passed if it meets the owner, and resolve looks that path up under the new owner.
UiLink UiLink::forClone(const GameObject& owner) const {
  UiLink copy;
  GameObject* target = get();
  if (!target) return copy;
  std::string path;
  for (const Transform* t = &target->transform(); t; t = t->parent()) {
    if (&t->gameObject() == &owner) {
      copy.path_ = path;
      return copy;
    }
    // Each parent's name goes in front: Check inside Box gives Box/Check.
    path = path.empty() ? t->gameObject().name() : t->gameObject().name() + "/" + path;
  }
  copy.target_ = target_;  // outside the template: the copy shares the target
  return copy;
}

void UiLink::resolve(GameObject& owner) {
  if (!path_) return;
  GameObject* found = &owner;
  if (!path_->empty()) {
    Transform* t = owner.transform().find(*path_);
    found = t ? &t->gameObject() : nullptr;
  }
  set(found);
}

}  // namespace qv
