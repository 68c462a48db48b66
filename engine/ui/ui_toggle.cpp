// UI toggles and their groups.
#include "engine/ui/ui_toggle.h"

#include <algorithm>

#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_toggle_group.h"

namespace qv {

// Keeps a toggle's value, the alpha of its mark and the other members of its group in step. A
// change of value goes through apply, which stores it, redraws the mark, lets the group turn the
// others off and then notifies. Attaching resolves both links before joining the group, and
// detaching leaves it again.
UiToggle::UiToggle(const UiToggle& o, int tag)
    : UiSelectable(o, tag),
      onValueChanged(o.onValueChanged),
      graphic(o.graphic.forClone(o.gameObject())),
      isOn_(o.isOn_),
      group_(o.group_.forClone(o.gameObject())) {}

std::unique_ptr<Component> UiToggle::clone() const { return std::unique_ptr<UiToggle>(new UiToggle(*this, 0)); }

void UiToggle::onAttached() {
  UiSelectable::onAttached();
  graphic.resolve(gameObject());
  group_.resolve(gameObject());
  if (UiToggleGroup* g = group()) g->add(*this);
  refreshGraphic();
}

void UiToggle::onDetached() {
  if (UiToggleGroup* g = group()) g->remove(*this);
}

UiToggleGroup* UiToggle::group() const { return group_.component<UiToggleGroup>(); }

void UiToggle::setGroup(UiToggleGroup* g) {
  // Must come before group_ is changed, since group() finds the old group through that link.
  if (UiToggleGroup* old = group()) old->remove(*this);
  group_.set(g ? &g->gameObject() : nullptr);
  if (!g) return;
  g->add(*this);
  if (isOn_) g->turnedOn(*this);
}

void UiToggle::refreshGraphic() {
  if (UiGraphic* mark = graphic.component<UiGraphic>()) mark->setAlpha(isOn_ ? 1.0f : 0.0f);
}

void UiToggle::apply(bool on, bool notify) {
  if (on == isOn_) return;
  // Stored before the group is told, so handlers of the toggles being turned off already see this
  // one as on.
  isOn_ = on;
  refreshGraphic();
  // `notify` covers this toggle alone: the others go off through setIsOn, so their handlers run
  // even after setIsOnWithoutNotify(true), and before this toggle's own.
  if (on)
    if (UiToggleGroup* g = group()) g->turnedOn(*this);
  if (notify) onValueChanged.invoke(on);
}

bool UiToggle::click() {
  if (!usable()) return false;
  UiToggleGroup* g = group();
  // Refuses to turn off the last active member; with two on, one may still go off.
  if (isOn_ && g && !g->allowSwitchOff && g->activeToggles().size() <= 1) return false;
  setIsOn(!isOn_);
  return true;
}

// --- the group ---

std::unique_ptr<Component> UiToggleGroup::clone() const {
  // members_ is not copied, so the new group starts empty and toggles enter it through add().
  return std::unique_ptr<UiToggleGroup>(new UiToggleGroup(*this, 0));
}

std::vector<UiToggle*> UiToggleGroup::toggles() const {
  std::vector<UiToggle*> out;
  for (const auto& r : members_)
    if (UiToggle* t = r.get()) out.push_back(t);
  return out;
}

std::vector<UiToggle*> UiToggleGroup::activeToggles() const {
  std::vector<UiToggle*> out;
  for (UiToggle* t : toggles())
    if (t->isOn()) out.push_back(t);
  return out;
}

void UiToggleGroup::add(UiToggle& t) {
  for (const auto& r : members_)
    if (r.get() == &t) return;
  members_.emplace_back(&t);
}

void UiToggleGroup::remove(UiToggle& t) {
  // Also sweeps out references that no longer give a toggle.
  members_.erase(std::remove_if(members_.begin(), members_.end(),
                                [&t](const Ref<UiToggle>& r) { return r.get() == &t || !r.get(); }),
                 members_.end());
}

void UiToggleGroup::turnedOn(UiToggle& t) {
  // Walks the copy made by toggles(), so a handler that changes the membership does not disturb
  // the loop. Turning a toggle off never calls turnedOn, so this does not recurse.
  for (UiToggle* other : toggles())
    if (other != &t) other->setIsOn(false);
}

}  // namespace qv
