// Level play: moves and time, targets, the end of a level.
#include "kits/match3/play.h"

#include <algorithm>

namespace m3 {

Play::Play(const LevelDesc& level, uint32_t seed, bool squareCombination)
    : level_(level), random_(seed), movesLeft_(level.limitation == Limitation::Moves ? level.limit : 0),
      timeLeft_(level.limitation == Limitation::Time ? static_cast<float>(level.limit) : 0.0f),
      dropsToCreate_(level.target == TargetKind::SugarDrop ? level.sugarDrops : 0) {
  // Built in the body, once the limit and drop counts are set, because the board is handed this
  // object as its chip source and next() reads them.
  board_ = std::make_unique<Board>(level_, random_, static_cast<ChipSource*>(this), squareCombination);
  for (const Cell& c : board_->cells()) presentCells_ += c.present;
}

// The copy continues from the same random state but on its own board. A source given through
// setChipSource is not carried over: the copy makes its chips by its own next().
Play::Play(const Play& o)
    : ChipSource(), level_(o.level_), random_(o.random_), board_(std::make_unique<Board>(*o.board_)),
      state_(o.state_), movesLeft_(o.movesLeft_), timeLeft_(o.timeLeft_), dropsToCreate_(o.dropsToCreate_),
      presentCells_(o.presentCells_), boosterEvents_(o.boosterEvents_), awardedStars_(o.awardedStars_) {
  // The copy's board points at the copy's level, random source and chip source.
  board_->setSource(this);
  board_->setRandom(random_);
  board_->rebind(level_);
}

// With 5 of 20 moves left this is 0.25. A limit of 0 or less answers 0 and avoids the division.
float Play::remainingResource() const {
  if (level_.limit <= 0) return 0.0f;
  float left = level_.limitation == Limitation::Moves ? static_cast<float>(movesLeft_) : timeLeft_;
  return std::clamp(left / static_cast<float>(level_.limit), 0.0f, 1.0f);
}

// The jam target is to cover every present cell: 54 cells with 50 jammed leave 4. Holes are not in
// presentCells_.
int Play::jamLeft() const { return presentCells_ - board_->stats().jamCells; }

std::array<int, kMaxColours> Play::colourLeft() const {
  std::array<int, kMaxColours> left{};
  for (size_t c = 0; c < left.size(); ++c) left[c] = level_.colourTargets[c] - board_->stats().collected[c];
  return left;
}

bool Play::targetMet() const {
  switch (level_.target) {
    case TargetKind::None: return false;  // judged when the limit runs out
    case TargetKind::Jelly: return jellyLeft() <= 0;
    case TargetKind::Block: return blocksLeft() <= 0;
    case TargetKind::SugarDrop: return sugarLeft() <= 0;
    case TargetKind::Jam: return jamLeft() <= 0;
    case TargetKind::Color: {
      auto left = colourLeft();
      // A colour without a target starts at 0 and only goes down as chips are collected, so it
      // never holds up the win.
      return std::all_of(left.begin(), left.end(), [](int n) { return n <= 0; });
    }
  }
  return false;
}

int Play::stars() const {
  int s = score(), n = 0;
  // Reaching a score exactly earns its star: with 1000, 2000 and 3000, a score of 2000 gives 2.
  for (int t : level_.stars) n += s >= t;
  return n;
}

bool Play::playMove(Coord a, Coord b) {
  if (!beginMove(a, b)) return false;
  board_->settle();
  finishMove();
  return true;
}

bool Play::beginMove(Coord a, Coord b) {
  if (!playing()) return false;
  // The swap comes before the count, so a refused one costs no move.
  if (!board_->swap(a, b)) return false;
  if (level_.limitation == Limitation::Moves) --movesLeft_;
  return true;
}

bool Play::stepMove() {
  // Matches are resolved only in a step where gravity moved nothing.
  if (board_->gravityTick()) return true;
  return board_->resolveStep();
}

void Play::finishMove() {
  board_->finishMove();
  judge();
}

void Play::finishBoost() {
  board_->finishMove(false);
  judge();
}

void Play::tick(float seconds) {
  if (!playing() || level_.limitation != Limitation::Time || seconds <= 0) return;
  timeLeft_ = std::max(0.0f, timeLeft_ - seconds);
  if (timeLeft_ <= 0) judge();
}

void Play::judge() {
  if (!playing()) return;
  // The target is judged before the limit, so meeting it with the last move wins. Won and Lost are
  // final, as the check above returns early.
  if (targetMet()) {
    state_ = PlayState::Won;
    return;
  }
  bool out = level_.limitation == Limitation::Moves ? movesLeft_ <= 0 : timeLeft_ <= 0;
  if (!out) return;
  // A level without a target ends only here: at a first star of 1000, a score of 1000 wins and 990
  // loses.
  if (level_.target == TargetKind::None && score() >= level_.stars[0]) state_ = PlayState::Won;
  else state_ = PlayState::Lost;
}

Chip Play::next(Board& board, Coord) { return SpawnRule::decide(board, dropsToCreate_, remainingResource()); }

}  // namespace m3
