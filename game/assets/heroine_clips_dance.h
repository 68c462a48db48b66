// The heroine's dance for the dance floor: one looping routine on the beat of the dance floor's music, with
// the events the floor listens for (a button on chosen beats, a face now and then, the end of the routine).
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace qv {
class AnimatorController;
}

namespace game::heroine_dance {

inline constexpr std::string_view kState = "BAILE01";  // base-layer state that plays the routine
inline constexpr float kBeat = 0.5f;                   // seconds a beat: 120 beats a minute
inline constexpr int kBeats = 64;                      // eight phrases of eight beats
inline constexpr float kLength = kBeat * kBeats;       // 32 s; the music loops every 8 s, a quarter of it

// Event messages of the routine, as the dancer's behaviours answer them.
inline constexpr std::string_view kBeatEvent = "onSacaBola";       // int: the beat's number; a button appears
inline constexpr std::string_view kFaceEvent = "OnCallChangeFace";  // text: a face clip's name
inline constexpr std::string_view kEndEvent = "Final";             // the routine's last beat

// The beats (0-based, of kBeats) that carry a button.
const std::vector<int>& beatsWithButtons();
// The routine: looping, kLength long.
std::shared_ptr<qv::AnimationClip> clip();
// Adds the routine's state to the heroine's base layer; nothing leads into it but a play or cross-fade.
void addStates(qv::AnimatorController& controller);

}  // namespace game::heroine_dance
