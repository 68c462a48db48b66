// The chat's entry panel: the player types a nick name and enters; the chat controller then wakes up.
#pragma once
#include <string_view>
#include "engine/core/behaviour.h"

namespace qv {
class UiInputField;
}

namespace game {

class entrachat : public qv::Behaviour {
 public:
  // The messages it answers.
  struct Msg {
    static constexpr std::string_view BtnEntraChat = "BtnEntraChat";
  };

  qv::ObjectRef Chat;                 // carries cuerpochat; inactive until the player enters
  qv::ObjectRef Panel;                // the entry panel
  qv::ObjectRef Loading;              // the loading indicator
  qv::Ref<qv::UiInputField> nick;     // where the nick name is typed

  void BtnEntraChat();

  const qv::MessageTable& messages() const override;
  void start() override;
};

}  // namespace game
