// How a clip or a curve maps a time outside its range back into it.
#pragma once

namespace qv {

// Default defers to the owner (a clip's default, the player's default); Once and ClampForever both hold the end
// value when sampled, and differ only for a clip player: Once stops the clip at its end, ClampForever keeps it on.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

// Maps `time` into [0, length] for the mode. A length of 0 (or less) maps every time to 0.
float wrapTime(float time, float length, WrapMode mode);

// True for the modes that play on past the end (Loop and PingPong).
inline bool wrapRepeats(WrapMode mode) { return mode == WrapMode::Loop || mode == WrapMode::PingPong; }

}  // namespace qv
