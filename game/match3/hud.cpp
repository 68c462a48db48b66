// The language menu and the selected booster's icon.
#include "game/match3/hud.h"

#include "engine/core/engine.h"
#include "engine/ui/ui_dropdown.h"
#include "engine/ui/ui_image.h"
#include "game/match3/boosters.h"
#include "game/match3/dina_label.h"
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

void SelectedBoosterIcon::Refresh() {
  if (!image) image = gameObject().get<qv::UiImage>();
  // Matched by id, not by the shown name: the name changes with the language.
  auto word = DinaLabel::words().find("BoosterSelectedName");
  log("Refresh " + (word != DinaLabel::words().end() ? word->second(engine()) : std::string()));
  for (size_t i = 0; i < names.size() && i < icons.size(); ++i)
    if (names[i] == BoosterButton::boosterSelectedId) {
      if (image) image->texture = icons[i];
      return;
    }
}

}  // namespace game
