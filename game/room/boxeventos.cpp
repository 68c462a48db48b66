// The events a dancing or posing model's clips may fire, answered by nobody in particular.
#include "game/room/boxeventos.h"

namespace game {

const qv::MessageTable& boxeventos::messages() const {
  static const auto table = qv::MessageTable::make<boxeventos>({
      {Msg::OnCallMusicPlay, &boxeventos::OnCallMusicPlay},
      {Msg::onSacaBola, &boxeventos::onSacaBola},              // int
      {Msg::NewEvent, &boxeventos::NewEvent},                  // int
      {Msg::OnCallChangeFace, &boxeventos::OnCallChangeFace},  // text
  });
  return table;
}

}  // namespace game
