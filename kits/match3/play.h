// Level play without a screen: the board, the limit (moves or time), the target, the score and the stars.
//
// The level starts in Playing. A move is one swap and its whole cascade; the level is won once the target is
// met (a None target: when the limit runs out with the first star's score), lost when the limit runs out
// first. Stars follow the score itself, so a level that ends early keeps what it earned.
#pragma once
#include <algorithm>
#include <array>
#include <memory>

#include "engine/core/random.h"
#include "kits/match3/board.h"
#include "kits/match3/level.h"

namespace m3 {

enum class PlayState { Playing, Won, Lost };

class Play : private ChipSource {
 public:
  Play(const LevelDesc& level, uint32_t seed, bool squareCombination = true);
  Play(const Play& other);
  Play& operator=(const Play&) = delete;

  const LevelDesc& level() const { return level_; }
  Board& board() { return *board_; }
  const Board& board() const { return *board_; }
  qv::Random& random() { return random_; }
  PlayState state() const { return state_; }
  bool playing() const { return state_ == PlayState::Playing; }

  int score() const { return board_->stats().score; }
  int movesLeft() const { return movesLeft_; }
  float timeLeft() const { return timeLeft_; }
  // The share of the limit still left: 1 at the start, 0 at the end.
  float remainingResource() const;
  int dropsToCreate() const { return dropsToCreate_; }
  void setDropsToCreate(int n) { dropsToCreate_ = n; }
  // Another maker of new chips (the game's generators); null goes back to the level's own rule.
  void setChipSource(ChipSource* source) { board_->setSource(source ? source : static_cast<ChipSource*>(this)); }

  // What is left of the target.
  int jellyLeft() const { return board_->stats().jellyLeft; }
  int blocksLeft() const { return board_->stats().blocksLeft; }
  int sugarLeft() const { return level_.sugarDrops - board_->stats().sugarCollected; }
  int jamLeft() const;
  std::array<int, kMaxColours> colourLeft() const;  // may go below 0 once a colour is done
  bool targetMet() const;
  int stars() const;  // 0..3 from the score
  // The stars the HUD's score bar has awarded as it filled; it only rises. The result takes the larger of
  // this and stars(), so a level that ends before the bar catches up keeps what its score earned.
  int awardedStars() const { return awardedStars_; }
  void awardStars(int n) { awardedStars_ = std::max(awardedStars_, n); }

  // A whole move: false (nothing spent) when the swap is not allowed or makes nothing.
  bool playMove(Coord a, Coord b);
  // A move in parts, for a view that shows every tick: begin, then step until it answers false, then finish.
  bool beginMove(Coord a, Coord b);
  bool stepMove();  // one gravity tick, or one resolve when nothing falls; false when the board is still
  void finishMove();
  // After a booster's cascade: no move is spent and weeds do not grow; the level may end.
  void finishBoost();
  // Booster effects so far (the level-play controller's event counter).
  int boosterEvents() const { return boosterEvents_; }
  void countBoosterEvent() { ++boosterEvents_; }
  // The time limit runs only while playing and never during a move.
  void tick(float seconds);

 private:
  Chip next(Board& board, Coord at) override;
  void judge();

  LevelDesc level_;
  qv::Random random_;
  std::unique_ptr<Board> board_;
  PlayState state_ = PlayState::Playing;
  int movesLeft_ = 0;
  float timeLeft_ = 0;
  int dropsToCreate_ = 0;
  int presentCells_ = 0;
  int boosterEvents_ = 0;
  int awardedStars_ = 0;
};

}  // namespace m3
