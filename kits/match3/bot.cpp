// The greedy bot.
#include "kits/match3/bot.h"

#include <algorithm>

namespace m3 {

namespace {

// Cells a sugar drop still has to fall to reach an exit, following gravity; 20 for one that is stuck.
long sugarDistance(const Board& b) {
  long total = 0;
  for (const Cell& c : b.cells()) {
    if (!c.present || c.chip.kind != ChipKind::SugarDrop) continue;
    const Cell* at = &c;
    long d = 0;
    // The cap of 20 steps also ends the walk when gravity never leads to an exit. A drop already
    // on an exit counts 0.
    while (at && !at->sugarDropExit && d < 20) {
      at = b.near(*at, at->gravity);
      ++d;
    }
    total += at && at->sugarDropExit ? d : 20;
  }
  return total;
}

}  // namespace

long GreedyBot::remaining(const Play& play) {
  const Board& b = play.board();
  long left = 0;
  switch (play.level().target) {
    case TargetKind::None: return std::max(0, play.level().stars[0] - play.score());
    case TargetKind::Jelly:
      // Counts layers, not cells, so taking one layer off a double jelly is progress too.
      for (const Cell& c : b.cells()) left += c.present ? c.jelly : 0;
      return left;
    case TargetKind::Block:
      for (const Cell& c : b.cells()) left += c.present && c.block == BlockKind::Block ? c.blockLevel : 0;
      return left;
    case TargetKind::Color:
      for (int n : play.colourLeft()) left += std::max(0, n);
      return left;
    // 30 per drop outweighs the largest distance of 20, so collecting one lowers the total even if
    // a new drop then enters far from an exit. Two left with one on the board 3 steps away gives
    // 63.
    case TargetKind::SugarDrop: return std::max(0, play.sugarLeft()) * 30L + sugarDistance(b);
    case TargetKind::Jam: return play.jamLeft();
  }
  return 0;
}

std::optional<Move> GreedyBot::choose(const Play& play) const {
  std::optional<Move> best;
  long bestValue = 0;
  for (const Move& m : play.board().allMoves()) {
    Play trial(play);
    trial.board().recordEvents(false);
    if (!trial.playMove(m.a, m.b)) continue;
    long value = trial.state() == PlayState::Won ? 1000000000L : 0;
    // One unit of the target is worth 1000 points: 4 left with score 0 gives -4000 and beats 5
    // left with score 300, -4700. On a tie the first move found stays.
    value += -remaining(trial) * 1000L + trial.score();
    // Values are often negative, so the first move must be taken without comparing it to the
    // initial 0.
    if (!best || value > bestValue) {
      best = m;
      bestValue = value;
    }
  }
  return best;
}

BotResult GreedyBot::playLevel(Play& play, float secondsPerMove, int maxMoves) const {
  BotResult r;
  // Recording stays off on the caller's play after this returns.
  play.board().recordEvents(false);
  while (play.playing() && r.moves < maxMoves) {
    std::optional<Move> m = choose(play);
    // With no move to make the loop ends early, and the result may still say Playing.
    if (!m) break;
    play.playMove(m->a, m->b);
    play.tick(secondsPerMove);
    ++r.moves;
  }
  r.state = play.state();
  r.score = play.score();
  r.stars = play.stars();
  return r;
}

}  // namespace m3
