// Named UI pages of a match-three screen: one shows at a time (its object active, the others not), panels
// show over them, and every shown page is announced, so the game can save its profile there.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/ui/ui_event.h"

namespace m3 {

class Pages : public qv::Behaviour {
 public:
  // The pages are the direct children of this object, by name.
  qv::UiEvent<const std::string&> onPageShown;

  const qv::MessageTable& messages() const override;
  void ShowPage(const std::string& name);
  void SetPanelVisible(const std::string& name, bool visible);  // any child object, independently of pages
  const std::string& currentPage() const { return current_; }
  // Pages and panels here change at once; the count is of other UI animations running (a booster's), which
  // the kit's level and page actions wait for.
  int uiAnimationCount() const { return uiAnimations_; }
  void addUiAnimation(int delta) { uiAnimations_ += delta; }
  qv::GameObject* page(std::string_view name) const;

 private:
  std::string current_;
  int uiAnimations_ = 0;
};

}  // namespace m3
