// A greedy player: tries every valid move on a copy of the level and plays the one that does the most for the
// target (then for the score). Tests play every level with it; benchmarks count its levels per second.
#pragma once
#include <optional>

#include "kits/match3/play.h"

namespace m3 {

struct BotResult {
  PlayState state = PlayState::Playing;
  int moves = 0;
  int score = 0;
  int stars = 0;
};

class GreedyBot {
 public:
  // How much of the target is still to do (lower is better); 0 when met.
  static long remaining(const Play& play);
  std::optional<Move> choose(const Play& play) const;
  // Plays until the level ends (time levels spend `secondsPerMove` each move); at most `maxMoves` moves.
  BotResult playLevel(Play& play, float secondsPerMove = 2.0f, int maxMoves = 1000) const;
};

}  // namespace m3
