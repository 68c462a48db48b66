// The language menu.
#include "game/match3/hud.h"

#include "engine/core/engine.h"
#include "engine/ui/ui_dropdown.h"
#include "game/match3/texts.h"
#include "kits/match3/counters.h"

namespace game {

void LanguagesDropdownMenu::awake() {
  if (!menu) menu = gameObject().get<qv::UiDropdown>();
  if (!menu) return;
  m3::Localisation& table = Match3Texts::table(engine());
  menu->clearOptions();
  menu->addOptions(table.languages());
  menu->setValueWithoutNotify(table.language());
  menu->onValueChanged.add([this](int value) { OnValueChanged(value); });
}

void LanguagesDropdownMenu::OnValueChanged(int value) {
  log("valor: " + std::to_string(value));
  Match3Texts::table(engine()).learnLanguage(value);
  engine().service<m3::Items>().RefreshAll();
}

}  // namespace game
