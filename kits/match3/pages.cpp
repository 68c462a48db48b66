// Named pages.
#include "kits/match3/pages.h"

#include "engine/core/game_object.h"

namespace m3 {

const qv::MessageTable& Pages::messages() const {
  static const auto table = qv::MessageTable::make<Pages>({
      {"ShowPage", &Pages::ShowPage},
  });
  return table;
}

// Looks only at direct children and takes the first with that name; nullptr when there is none.
qv::GameObject* Pages::page(std::string_view name) const {
  for (qv::Transform* t : gameObject().transform().children())
    if (t->gameObject().name() == name) return &t->gameObject();
  return nullptr;
}

void Pages::ShowPage(const std::string& name) {
  // Found before anything is switched, so an unknown name leaves the current page showing and
  // announces nothing.
  qv::GameObject* shown = page(name);
  if (!shown) {
    log("match-three: no page named '" + name + "'");
    return;
  }
  // Children without the "Page" tag are skipped, so panels keep their state when the page changes.
  for (qv::Transform* t : gameObject().transform().children())
    if (t->gameObject().tag() == "Page") t->gameObject().setActive(&t->gameObject() == shown);
  current_ = name;
  onPageShown.invoke(name);
}

void Pages::SetPanelVisible(const std::string& name, bool visible) {
  if (qv::GameObject* p = page(name)) p->setActive(visible);
}

}  // namespace m3
