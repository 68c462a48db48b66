// Sounds of the kitchen, the bedroom and the room's toys, made once per engine through the sound library.
#pragma once
#include <memory>

#include "engine/audio/audio_clip.h"
#include "game/assets/sounds.h"

namespace game::care_sounds {

std::shared_ptr<qv::AudioClip> thump(Sounds& s);    // a soft knock: the toy lands
std::shared_ptr<qv::AudioClip> buzz(Sounds& s);     // a low double buzz: not enough coins
std::shared_ptr<qv::AudioClip> cash(Sounds& s);     // a bright two-note ring: bought
std::shared_ptr<qv::AudioClip> full(Sounds& s);     // a rising three-note chord: she is full
std::shared_ptr<qv::AudioClip> nope(Sounds& s);     // a falling "mm-mm": she turns the food down
std::shared_ptr<qv::AudioClip> crunch(Sounds& s);   // a looping crunch while she chews
std::shared_ptr<qv::AudioClip> lullaby(Sounds& s);  // the bedroom's slow music box loop

}  // namespace game::care_sounds
