// The board: cells with their links, walls, gravity, generators, teleports, jelly, jam and blocks, the chips
// on them, and the rules that move and crush chips. Pure logic on a seeded random source; a view follows
// the events it records.
//
// A move runs as: swap (or bounce back when it makes nothing), then resolve steps (match, crush, bombs)
// and gravity ticks (every chip moves at most one cell a tick: straight falls, teleports, new chips from
// generators, diagonal slides) until the board is still; then weeds grow and a board with no move left
// is reshuffled.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/random.h"
#include "kits/match3/chip.h"
#include "kits/match3/level.h"
#include "kits/match3/side.h"

namespace m3 {

class Board;

// Decides what a generator makes. The board asks it each time a generator cell is empty; an empty chip
// means "not yet" (a generator that waits between chips), and the board keeps ticking until it gets one.
class ChipSource {
 public:
  virtual ~ChipSource() = default;
  virtual Chip next(Board& board, Coord at) = 0;
};

struct Cell {
  Coord coord;
  bool present = false;
  bool generator = false;
  bool teleportTarget = false;
  bool sugarDropExit = false;
  bool jam = false;
  Side gravity = Side::Bottom;  // where its chip falls
  Side falling = Side::Null;    // where its new chips arrive from (the cell that feeds it)
  int jelly = 0;
  BlockKind block = BlockKind::None;
  int blockLevel = 0;
  std::array<bool, 4> walls{};              // by straight side, Top Bottom Right Left
  std::array<int16_t, 9> near{};            // neighbour cell index by side, -1 when none (index 0 is Null)
  int16_t teleport = -1;                    // destination cell index
  Chip chip;
  uint32_t jellyStamp = 0;                  // the resolve step that last took a jelly layer here
  uint32_t blockStamp = 0;                  // ... and a block layer
};

enum class EventKind : uint8_t {
  Swapped,       // chip at `at` and chip at `from` exchanged places
  SwapBack,      // a swap that made nothing: shown, then undone
  Moved,         // chip fell or slid from `from` to `at`
  Teleported,    // chip jumped from `from` to `at`
  Spawned,       // a generator at `at` made `chip`
  Crushed,       // chip at `at` crushed
  Collected,     // sugar drop at `at` left the board
  BombMade,      // `chip` is a new bomb at `at`
  BombFired,     // bomb `chip` at `at` went off
  LadybirdFlew,  // a ladybird from `from` crushed `at`
  JellyCrushed,  // jelly at `at` lost a layer; value = layers left
  BlockCrushed,  // block at `at` lost a layer; value = layers left
  WeedGrew,      // a weed spread into `at`
  JamSpread,     // jam reached `at`
  Score,         // `value` points at `at`
  Reshuffled,    // the chips were shuffled: views take every chip's place again
};

struct Event {
  EventKind kind;
  Coord at;
  Coord from;
  Chip chip;
  int value = 0;
};

struct Move {
  Coord a, b;
  friend bool operator==(const Move&, const Move&) = default;
};

struct Stats {
  int score = 0;
  int multiplier = 1;                        // the cascade number within a move: later matches pay more
  std::array<int, kMaxColours> collected{};  // matching chips crushed, by colour
  int sugarCollected = 0;
  int sugarOnBoard = 0;
  int jellyLeft = 0;   // jelly cells left
  int blocksLeft = 0;  // plain blocks left
  int jamCells = 0;
  int matches = 0;     // matched groups, counted as they are crushed
  int swaps = 0;       // swaps that counted as a move
  int bombsFired = 0;
};

class Board {
 public:
  // Scores of the pieces, before the cascade multiplier.
  static constexpr int kChipScore = 20, kBombScore = 60, kStoneScore = 30, kBlockScore = 40, kJellyScore = 60,
                       kJamScore = 30, kSugarScore = 400;
  static constexpr int kMaxTicks = 100000;  // a settle that runs longer than this is a fault of the level

  // Builds the cells of a level and fills it: no match, at least one move. `source` may be null (plain chips
  // and the level's stone portion) and must outlive the board.
  Board(const LevelDesc& level, qv::Random& random, ChipSource* source = nullptr, bool squareCombination = true);
  Board(const Board& other);
  Board& operator=(const Board&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int colours() const { return colours_; }
  const LevelDesc& level() const { return *level_; }
  bool inside(Coord c) const { return c.x >= 0 && c.y >= 0 && c.x < width_ && c.y < height_; }
  const Cell* cell(Coord c) const { return inside(c) && at(c).present ? &at(c) : nullptr; }
  Cell* cell(Coord c) { return inside(c) && at(c).present ? &at(c) : nullptr; }
  const Cell* near(const Cell& c, Side s) const;
  const std::vector<Cell>& cells() const { return cells_; }
  const Stats& stats() const { return stats_; }
  Stats& stats() { return stats_; }
  qv::Random& random() const { return *random_; }
  void setSource(ChipSource* source) { source_ = source; }
  void setRandom(qv::Random& random) { random_ = &random; }
  void rebind(const LevelDesc& level) { level_ = &level; }  // a copied owner's own level

  // --- walls ---
  // A wall on a cell's straight side cuts the link both ways; two walls meeting at a corner cut the diagonal.
  void setWall(Coord c, Side side);

  // --- moves ---
  // Two present, linked, straight neighbours that both hold a chip outside a block.
  bool canSwap(Coord a, Coord b) const;
  // True when swapping would make a match or set off a bomb.
  bool isValidMove(Coord a, Coord b) const;
  std::vector<Move> allMoves() const;
  std::optional<Move> findMove() const;  // the first valid move, row by row
  // Swaps two chips. An invalid swap records Swapped then SwapBack and leaves the board as it was.
  // A valid one counts a swap, resets the cascade multiplier and sets off swapped bombs.
  bool swap(Coord a, Coord b);

  // --- the cascade ---
  // Crushes every match on the board (and the bombs they set off); false when there was none.
  bool resolveStep();
  // Moves chips one cell; false when nothing moved.
  bool gravityTick();
  // Ticks and resolves until the board is still.
  void settle();
  // After a move: weeds grow when none was crushed (not after a booster); a board with no move left is
  // reshuffled.
  void finishMove(bool weedsGrow = true);
  bool still() const;  // no chip can fall, no generator is empty, no match stands

  // --- pieces ---
  bool hasMatch() const;
  bool reshuffle();                  // false when no arrangement with a move was found
  int countChips(ChipKind k) const;
  // Crushes one cell as a blast would (boosters, tests).
  void blastCell(Coord c);

  // --- boosters (a view settles the board afterwards, as after a swap, but no move is spent) ---
  // The spoon: a block here loses one layer as beside a match (a branch holds), the jelly one layer, and
  // the chip is crushed (a bomb goes off). False, changing nothing, on an absent cell or a sugar drop.
  bool spoonAt(Coord c);
  // Turns the plain chip here into a bomb of that kind, of the chip's colour. False unless the chip is plain.
  bool putBomb(Coord c, ChipKind kind);
  // The same on a plain chip the board picks at random; the cell, or none when no plain chip is left.
  std::optional<Coord> putBombAnywhere(ChipKind kind);
  // A ladybird flying in from above the board (`from`, outside it) crushes the one cell the level's target
  // needs most, as a ladybird bomb's do; the cell, or none when nothing is left to eat.
  std::optional<Coord> ladybirdFromAbove();
  void place(Coord c, Chip chip);    // puts a chip (tests, the level's bombs); gives it a new id

  Chip makeChip(ChipKind kind, int colour);
  int randomColour() const { return random_->range(0, colours_); }

  // Events since the last take; views drain them every frame.
  std::vector<Event> takeEvents();
  const std::vector<Event>& events() const { return events_; }
  void recordEvents(bool on) { record_ = on; }

  // True when the cell on the walk against the fall will send a chip here (a chip or a generator up the
  // column), so a chip beside should not slide in diagonally.
  bool chipShadow(const Cell& c) const;

 private:
  enum class Cause : uint8_t { Match, Blast, Near };
  struct Hit {
    int16_t cell;
    Cause cause;
  };
  struct Group {
    std::vector<int16_t> cells;
    int colour = 0;
    int longestH = 0, longestV = 0;
    bool square = false;
  };

  Cell& at(Coord c) { return cells_[static_cast<size_t>(c.y * width_ + c.x)]; }
  const Cell& at(Coord c) const { return cells_[static_cast<size_t>(c.y * width_ + c.x)]; }
  int16_t index(Coord c) const { return static_cast<int16_t>(c.y * width_ + c.x); }
  bool holdsChip(const Cell& c) const { return c.present && c.block == BlockKind::None; }
  bool movable(const Cell& c) const { return holdsChip(c) && !c.chip.empty(); }
  bool free(const Cell* c) const { return c && holdsChip(*c) && c->chip.empty(); }
  int colourAt(Coord c) const;  // matching colour of the chip there, -1 when none
  bool matchAt(Coord c) const;  // the chip there is part of a line of three or a square

  void link();
  void fill();
  bool fillNoMatch();
  std::vector<Group> findGroups() const;
  ChipKind bombFor(const Group& g) const;
  void crushAll(std::vector<Hit> hits, const std::vector<Group>& groups);
  void fire(int16_t at, Chip bomb, int colour, std::vector<Hit>& out);
  void hitJelly(Cell& c);
  void hitBlock(Cell& c, Cause cause);
  void addScore(int points, Coord at);
  int mostCommonColour() const;
  std::vector<int16_t> ladybirdTargets(int16_t from, int count);
  bool swapCombo(Coord a, Coord b);
  void growWeed();
  void emit(EventKind k, Coord at, Coord from = {}, Chip chip = {}, int value = 0);
  void put(Cell& c, Chip chip) { c.chip = chip; }

  const LevelDesc* level_;
  qv::Random* random_;
  ChipSource* source_;
  bool square_;
  int width_, height_, colours_;
  std::vector<Cell> cells_;
  Stats stats_;
  std::vector<Event> events_;
  bool record_ = true;
  uint32_t nextId_ = 1;
  uint32_t stepStamp_ = 0;
  int weedsCrushedThisMove_ = 0;
  std::vector<uint32_t> movedStamp_;  // per cell: the tick its chip last moved
  uint32_t tick_ = 0;
  std::optional<Move> swapCells_;  // the swap whose first matches place their bombs on its cells
};

// The default generator rule: sugar drops while a sugar level still needs them, else stones by the
// level's portion, else plain chips. `remainingResource` is the share of the limit left (1 at the start).
struct SpawnRule {
  int dropsToCreate = 0;
  static bool wantsSugar(const LevelDesc& level, int dropsToCreate, int sugarOnBoard, float remainingResource);
  static Chip decide(Board& board, int& dropsToCreate, float remainingResource);
};

}  // namespace m3
