// The heroine's controls in the room: her pose, face and lip-sync controllers, the talk-back on
// "microgameobject", and the room's pose, motion, face and talk buttons with the recording indicator.
#pragma once

namespace qv {
class Scene;
}

namespace game {

// Talk-back playback is sped up by this much: a fifth higher, her voice rather than the player's, and fast
// enough that the first five seconds of the looping recording play back between 3.3 s and 6.7 s, inside the
// full-volume part of the talk-back.
inline constexpr float kTalkBackPitch = 1.5f;
// How fast her expressions fade back to the neutral face, per second.
inline constexpr float kFaceFade = 0.5f;

// Adds them to a built room: the heroine "nirelle", "Interface", "CanvasBotones" and the panels must exist.
// Missing objects are skipped (their controls are not added).
void addHeroineControls(qv::Scene& scene);

}  // namespace game
