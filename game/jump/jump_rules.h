// The jump game's numbers: what a game pays, how high a bounce goes, and the layout of platform batches.
#pragma once

namespace game::jump {

// Platforms are laid 6 apart; a batch ends at its limit and the next begins 2 above that limit, so two
// neighbouring platforms are at most 8 apart (the widest gap, always between two batches).
inline constexpr float kPlatformStep = 6.0f;
inline constexpr float kBatchGap = 2.0f;
inline constexpr float kWidestGap = kPlatformStep + kBatchGap;
inline constexpr float kSide = 6.0f;  // platforms and the character stay within x = -6 .. 6

// The bounce: a force of 700 acting for one physics step on the character's body. Its mass is tuned so the
// bounce clears the widest gap with room to spare, yet stays below 10, the fall that ends the game: a
// character bouncing on the same platform never drops out of the camera's sight.
inline constexpr float kBounceForce = 700.0f;
inline constexpr float kCharacterMass = 0.85f;
inline constexpr float kGameOverFall = 10.0f;

// Coins for a game that ended at `score`: half of it, at most 350.
int payout(int score);

}  // namespace game::jump
