// The chat's entry panel: the stored nick name is offered again; entering stores what was typed.
#include "game/chat/entrachat.h"

#include "engine/core/engine.h"
#include "engine/ui/ui_input_field.h"
#include "game/chat/chat_keys.h"

namespace game {

const qv::MessageTable& entrachat::messages() const {
  static const auto table = qv::MessageTable::make<entrachat>({{Msg::BtnEntraChat, &entrachat::BtnEntraChat}});
  return table;
}

void entrachat::start() {
  qv::Store& store = engine().store();
  if (!store.has(keys::kNick)) return;
  if (qv::UiInputField* field = nick.get()) field->setText(store.getString(keys::kNick));
}

// Whatever is in the field is stored, an empty name too: the chat then shows it as it is.
void entrachat::BtnEntraChat() {
  qv::UiInputField* field = nick.get();
  engine().store().setString(keys::kNick, field ? field->text() : std::string());
  if (qv::GameObject* o = Chat.get()) o->setActive(true);
  if (qv::GameObject* o = Panel.get()) o->setActive(false);
  if (qv::GameObject* o = Loading.get()) o->setActive(true);
}

}  // namespace game
