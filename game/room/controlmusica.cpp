// The delay lets the scene's greeting and first sounds be heard before the music comes in.
#include "game/room/controlmusica.h"

#include "engine/audio/audio_source.h"

namespace game {

const qv::MessageTable& controlmusica::messages() const {
  static const auto table = qv::MessageTable::make<controlmusica>({
      {Msg::PlayMusic, &controlmusica::PlayMusic},
  });
  return table;
}

void controlmusica::start() { invoke(Msg::PlayMusic, kDelaySeconds); }

void controlmusica::PlayMusic() {
  if (auto* s = gameObject().get<qv::AudioSource>()) s->play();
}

}  // namespace game
