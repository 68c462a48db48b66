// The board's rules: links and walls, the fill, moves, matches and bombs, the crush queue, gravity.
#include "kits/match3/board.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace m3 {

namespace {

// Runs a match-three board kept as one list of cells. A move is swap, then settle, then
// finishMove: settle lets gravityTick run until nothing moves, has resolveStep crush the matches,
// and repeats until none is left. Crushing goes through crushAll, a queue of hits to which fire
// adds whatever a bomb reaches. The methods share the cells, the stats and stepStamp_, which rises
// once per crush step so that a cell loses at most one jelly layer and one block level in it.
// Changes are recorded as events for takeEvents to hand over.
constexpr size_t sideIndex(Side s) { return static_cast<size_t>(s); }
constexpr size_t wallIndex(Side s) { return static_cast<size_t>(s) - 1; }  // straight sides only

// The diagonal made of a vertical and a horizontal side.
constexpr Side diagonal(Side v, Side h) {
  if (v == Side::Top) return h == Side::Right ? Side::TopRight : Side::TopLeft;
  return h == Side::Right ? Side::BottomRight : Side::BottomLeft;
}

// The two straight sides across a straight side.
constexpr std::array<Side, 2> across(Side s) {
  // gravityTick tries the sides in this order, so with vertical gravity a chip from the left is
  // preferred to one from the right.
  if (s == Side::Top || s == Side::Bottom) return {Side::Left, Side::Right};
  return {Side::Bottom, Side::Top};
}

}  // namespace

// --- building ---

Board::Board(const LevelDesc& level, qv::Random& random, ChipSource* source, bool squareCombination)
    : level_(&level), random_(&random), source_(source), square_(squareCombination), width_(level.width),
      height_(level.height), colours_(level.colours) {
  // The level, the random source and the chip source are kept as pointers, so all three must
  // outlive the board.
  cells_.resize(static_cast<size_t>(width_ * height_));
  movedStamp_.assign(cells_.size(), 0);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const SlotSettings& s = level.at({x, y});
      Cell& c = at({x, y});
      c.coord = {x, y};
      c.present = s.present;
      if (!c.present) continue;
      c.generator = s.generator;
      c.sugarDropExit = s.sugarDropExit;
      c.jam = s.jam;
      c.gravity = s.gravity;
      c.jelly = s.jellyLevel;
      c.block = s.block;
      c.blockLevel = s.blockLevel;
      stats_.jellyLeft += c.jelly > 0;
      stats_.blocksLeft += c.block == BlockKind::Block;
      stats_.jamCells += c.jam;
    }
  // link comes first, because fill looks for a possible move through the neighbour links. A
  // reshuffle during filling records an event, which is dropped so that a new board starts with
  // none.
  link();
  fill();
  events_.clear();
}

// Cells refer to each other by index, not by pointer, so the copied links hold inside the copy.
// Recorded events are left behind. The level, random source and chip source stay shared, so
// whatever the copy draws moves the original's random sequence on too.
Board::Board(const Board& o)
    : level_(o.level_), random_(o.random_), source_(o.source_), square_(o.square_), width_(o.width_),
      height_(o.height_), colours_(o.colours_), cells_(o.cells_), stats_(o.stats_), events_(), record_(o.record_),
      nextId_(o.nextId_), stepStamp_(o.stepStamp_), weedsCrushedThisMove_(o.weedsCrushedThisMove_),
      movedStamp_(o.movedStamp_), tick_(o.tick_), swapCells_(o.swapCells_) {}

const Cell* Board::near(const Cell& c, Side s) const {
  int16_t i = c.near[sideIndex(s)];
  return i < 0 ? nullptr : &cells_[static_cast<size_t>(i)];
}

void Board::link() {
  for (Cell& c : cells_) {
    c.near.fill(-1);
    if (!c.present) continue;
    for (Side s : kAllSides)
      if (const Cell* n = cell(c.coord + s)) c.near[sideIndex(s)] = index(n->coord);
  }
  for (const SlotSettings& s : level_->slots) {
    if (!s.present) continue;
    for (Side side : kStraightSides)
      if (s.walls[wallIndex(side)]) setWall(s.coord, side);
  }
  // A cell's gravity neighbour receives its chips from it; a wall between them leaves both unfed.
  for (Cell& c : cells_) {
    if (!c.present) continue;
    // Walls have been cut by now, so a walled-off neighbour is not marked as fed. The neighbour
    // stores the way back to its feeder: under a cell with gravity Bottom, falling becomes Top. If
    // two cells pour into one, the later in the list is kept.
    if (int16_t n = c.near[sideIndex(c.gravity)]; n >= 0) cells_[static_cast<size_t>(n)].falling = mirror(c.gravity);
  }
  for (const SlotSettings& s : level_->slots)
    if (s.present && s.teleport) {
      Cell* target = cell(*s.teleport);
      if (!target) continue;
      at(s.coord).teleport = index(target->coord);
      // chipShadow counts a target as fed, so it waits for its teleported chip and takes none from
      // the side.
      target->teleportTarget = true;
    }
}

void Board::setWall(Coord where, Side side) {
  Cell* c = cell(where);
  if (!c || !isStraight(side)) return;
  c->walls[wallIndex(side)] = true;
  // Clears the link in both directions, so neither cell can reach the other. A diagonal goes only
  // when both straight sides at its corner are walled: walls at Top and Right also cut TopRight.
  // The links must already be built, or link's first pass would restore them.
  auto cut = [&](Side s) {
    int16_t n = c->near[sideIndex(s)];
    if (n >= 0) cells_[static_cast<size_t>(n)].near[sideIndex(mirror(s))] = -1;
    c->near[sideIndex(s)] = -1;
  };
  for (Side s : kStraightSides)
    if (c->walls[wallIndex(s)]) cut(s);
  for (Side d : kDiagonalSides)
    if (c->walls[wallIndex(horizontalPart(d))] && c->walls[wallIndex(verticalPart(d))]) cut(d);
}

Chip Board::makeChip(ChipKind kind, int colour) {
  return Chip{kind, static_cast<int8_t>(matches(kind) ? colour : -1), nextId_++};
}

void Board::place(Coord c, Chip chip) {
  Cell* cl = cell(c);
  if (!cl || !holdsChip(*cl)) return;
  // The sugar count follows both halves of the change: the old chip leaves it and the new one
  // joins it below.
  if (cl->chip.kind == ChipKind::SugarDrop) --stats_.sugarOnBoard;
  chip.id = chip.empty() ? 0 : nextId_++;
  cl->chip = chip;
  if (chip.kind == ChipKind::SugarDrop) ++stats_.sugarOnBoard;
}

void Board::fill() {
  for (Cell& c : cells_) {
    if (!holdsChip(c)) continue;
    const Chip& preset = level_->at(c.coord).chip;
    if (!preset.empty()) {
      int colour = preset.colour;
      if (matches(preset.kind) && (colour < 0 || colour >= colours_)) colour = randomColour();
      put(c, makeChip(preset.kind, colour));
    }
  }
  // Each attempt recolours only the cells the level left open, so the presets placed above stay.
  // If 200 attempts give no match-free board with a possible move, reshuffle takes over, and that
  // also moves plain presets.
  for (int attempt = 0; attempt < 200; ++attempt)
    if (fillNoMatch() && findMove()) return;
  reshuffle();
}

// Colours every cell the level left open so that no line or square stands. False when a cell had no safe
// colour (few colours and a crowded pattern) and a match may stand.
bool Board::fillNoMatch() {
  bool clean = true;
  for (Cell& c : cells_) {
    // The open cells are all emptied before the first is coloured; colours left from the last
    // attempt would otherwise count as neighbours and ban choices for nothing.
    if (!holdsChip(c) || !level_->at(c.coord).chip.empty()) continue;
    c.chip = {};
  }
  for (Cell& c : cells_) {
    if (!holdsChip(c) || !c.chip.empty()) continue;
    std::array<bool, kMaxColours> banned{};
    Coord p = c.coord;
    auto col = [&](int dx, int dy) { return colourAt({p.x + dx, p.y + dy}); };
    // A colour is banned when it would complete three in a row: two equal chips on one side, or
    // one on each side. With 2, 2 to the left, 2 is out. The right and upper cells are checked
    // too, because presets may already stand there.
    if (int k = col(-1, 0); k >= 0 && k == col(-2, 0)) banned[static_cast<size_t>(k)] = true;
    if (int k = col(1, 0); k >= 0 && k == col(2, 0)) banned[static_cast<size_t>(k)] = true;
    if (int k = col(-1, 0); k >= 0 && k == col(1, 0)) banned[static_cast<size_t>(k)] = true;
    if (int k = col(0, -1); k >= 0 && k == col(0, -2)) banned[static_cast<size_t>(k)] = true;
    if (int k = col(0, 1); k >= 0 && k == col(0, 2)) banned[static_cast<size_t>(k)] = true;
    if (int k = col(0, -1); k >= 0 && k == col(0, 1)) banned[static_cast<size_t>(k)] = true;
    if (square_)
      for (int sx : {-1, 1})
        for (int sy : {-1, 1})
          if (int k = col(sx, 0); k >= 0 && k == col(0, sy) && k == col(sx, sy)) banned[static_cast<size_t>(k)] = true;
    int allowed[kMaxColours], n = 0;
    for (int k = 0; k < colours_; ++k)
      if (!banned[static_cast<size_t>(k)]) allowed[n++] = k;
    int colour = n > 0 ? allowed[random_->range(0, n)] : randomColour();
    if (n == 0) clean = false;
    put(c, makeChip(ChipKind::Plain, colour));
  }
  // The bans cover only the cells coloured here; a line made of the level's own presets is found
  // by hasMatch.
  return clean && !hasMatch();
}

// --- reading the board ---

int Board::colourAt(Coord c) const {
  const Cell* cl = cell(c);
  if (!cl || !holdsChip(*cl) || !matches(cl->chip.kind)) return -1;
  return cl->chip.colour;
}

bool Board::matchAt(Coord c) const {
  int k = colourAt(c);
  if (k < 0) return false;
  auto run = [&](int dx, int dy) {
    int n = 1;
    for (Coord p{c.x + dx, c.y + dy}; colourAt(p) == k; p = {p.x + dx, p.y + dy}) ++n;
    for (Coord p{c.x - dx, c.y - dy}; colourAt(p) == k; p = {p.x - dx, p.y - dy}) ++n;
    return n;
  };
  if (run(1, 0) >= 3 || run(0, 1) >= 3) return true;
  if (square_)
    for (int sx : {-1, 1})
      for (int sy : {-1, 1})
        if (colourAt({c.x + sx, c.y}) == k && colourAt({c.x, c.y + sy}) == k && colourAt({c.x + sx, c.y + sy}) == k)
          return true;
  return false;
}

bool Board::hasMatch() const {
  for (const Cell& c : cells_)
    if (c.present && matchAt(c.coord)) return true;
  return false;
}

int Board::countChips(ChipKind k) const {
  int n = 0;
  for (const Cell& c : cells_) n += c.present && c.chip.kind == k;
  return n;
}

// Tells whether a chip may still arrive from upstream, by walking against the fall: the first
// chip, generator or teleport target means yes, a block or the end of the path means no.
// gravityTick lets only unfed cells take a chip diagonally. The cap of 40 steps ends the walk
// where gravity directions form a loop.
bool Board::chipShadow(const Cell& start) const {
  if (start.generator || start.teleportTarget) return true;
  const Cell* c = near(start, start.falling);
  for (int seen = 0; c && seen < 40; ++seen) {
    if (c->block != BlockKind::None) return false;
    if (!c->chip.empty() || c->generator || c->teleportTarget) return true;
    c = near(*c, c->falling);
  }
  return false;
}

// --- moves ---

bool Board::canSwap(Coord a, Coord b) const {
  // Goes by the neighbour link, so a wall forbids the swap even between adjacent cells. The checks
  // run in this order because a Null side must not be used to look up a link.
  const Cell* ca = cell(a);
  Side s = sideBetween(a, b);
  if (!ca || s == Side::Null || ca->near[sideIndex(s)] < 0) return false;
  const Cell* cb = near(*ca, s);
  return movable(*ca) && movable(*cb);
}

bool Board::isValidMove(Coord a, Coord b) const {
  if (!canSwap(a, b)) return false;
  ChipKind ka = at(a).chip.kind, kb = at(b).chip.kind;
  if (isColourless(ka) || isColourless(kb)) return true;
  if (isBomb(ka) && isBomb(kb)) return true;
  // Try it in place and put it back: cheaper than a copy of the board.
  auto& self = const_cast<Board&>(*this);
  // The chips really change places for a moment, even though the method is const, so no other
  // thread may read the board during the call. Both ends are tested, as either chip can complete a
  // line.
  std::swap(self.at(a).chip, self.at(b).chip);
  bool made = matchAt(a) || matchAt(b);
  std::swap(self.at(a).chip, self.at(b).chip);
  return made;
}

std::vector<Move> Board::allMoves() const {
  std::vector<Move> out;
  for (const Cell& c : cells_) {
    if (!c.present) continue;
    // Right and Top are enough: the pairs to the left and below are found from the other cell, so
    // each pair comes up once.
    for (Side s : {Side::Right, Side::Top}) {
      Coord b = c.coord + s;
      if (isValidMove(c.coord, b)) out.push_back({c.coord, b});
    }
  }
  return out;
}

std::optional<Move> Board::findMove() const {
  for (const Cell& c : cells_) {
    if (!c.present) continue;
    for (Side s : {Side::Right, Side::Top})
      if (isValidMove(c.coord, c.coord + s)) return Move{c.coord, c.coord + s};
  }
  return std::nullopt;
}

bool Board::swap(Coord a, Coord b) {
  if (!canSwap(a, b)) return false;
  if (!isValidMove(a, b)) {
    // A refused move leaves the board alone and records the trip there and back, so it can still
    // be shown. Cells that cannot be swapped at all return above without an event.
    emit(EventKind::Swapped, b, a, at(a).chip);
    emit(EventKind::SwapBack, a, b, at(a).chip);
    return false;
  }
  std::swap(at(a).chip, at(b).chip);
  emit(EventKind::Swapped, b, a, at(b).chip);
  ++stats_.swaps;
  stats_.multiplier = 1;
  weedsCrushedThisMove_ = 0;
  swapCells_ = Move{b, a};  // the chip moved into b first: a bomb made by this swap lands where it went
  // A combo has already crushed its cells, so no later match may use the swap to place a bomb, and
  // what falls in next scores at the raised multiplier.
  if (swapCombo(a, b)) {
    swapCells_.reset();
    ++stats_.multiplier;
  }
  return true;
}

// Bombs swapped with each other, or a colourless bomb swapped with anything, go off without a match.
bool Board::swapCombo(Coord a, Coord b) {
  Chip ca = at(a).chip, cb = at(b).chip;
  bool la = isColourless(ca.kind), lb = isColourless(cb.kind);
  bool bombs = isBomb(ca.kind) && isBomb(cb.kind);
  if (!la && !lb && !bombs) return false;
  ++stepStamp_;
  std::vector<Hit> hits;
  // Both chips are lifted off before anything fires; left in place, the blasts would reach them
  // and set the bombs off a second time.
  at(a).chip = {};
  at(b).chip = {};
  if ((la && lb) || ca.kind == ChipKind::RainbowHeart || cb.kind == ChipKind::RainbowHeart) {
    Chip heart = makeChip(ChipKind::RainbowHeart, -1);
    emit(EventKind::BombMade, b, b, heart);
    fire(index(b), heart, -1, hits);
  } else if (la || lb) {
    Chip colourless = la ? ca : cb, other = la ? cb : ca;
    Coord cAt = la ? a : b, oAt = la ? b : a;
    // With no colour to take from the other chip this stays -1, and fire then picks the most
    // common colour on the board.
    int colour = matches(other.kind) ? other.colour : -1;
    if (colourless.kind == ChipKind::ColourBomb && (other.kind == ChipKind::SimpleBomb ||
                                                    other.kind == ChipKind::CrossBomb ||
                                                    other.kind == ChipKind::Ladybird)) {
      // Every chip of the bomb's colour becomes a bomb of its kind, and they all go off.
      emit(EventKind::BombFired, cAt, cAt, colourless);
      // Counted here because this bomb does not go through fire; the chips it turned into bombs
      // do, when crushAll reaches them.
      ++stats_.bombsFired;
      for (Cell& c : cells_)
        if (holdsChip(c) && c.chip.kind == ChipKind::Plain && c.chip.colour == colour) {
          c.chip = makeChip(other.kind, colour);
          emit(EventKind::BombMade, c.coord, c.coord, c.chip);
          hits.push_back({index(c.coord), Cause::Blast});
        }
      at(oAt).chip = other;
      hits.push_back({index(oAt), Cause::Blast});
    } else {
      // The plain chip goes back so that the colour's blast finds and counts it. A bomb fires by
      // itself from its own cell instead.
      if (!isBomb(other.kind)) at(oAt).chip = other;  // a plain chip of that colour goes with the rest
      else fire(index(oAt), other, other.colour, hits);
      fire(index(cAt), colourless, colour, hits);
    }
  } else {
    fire(index(a), ca, ca.colour, hits);
    fire(index(b), cb, cb.colour, hits);
  }
  crushAll(std::move(hits), {});
  return true;
}

// --- matches ---

std::vector<Board::Group> Board::findGroups() const {
  // h and v hold, for each cell, the length of the line through it, or 0 below three; sq marks 2x2
  // squares. In a row 2 2 2 2 5 the first four cells get h = 4 and the scan jumps on to the 5.
  // Lines are read by coordinates, so a wall does not break them.
  const size_t n = cells_.size();
  std::vector<uint8_t> h(n, 0), v(n, 0), sq(n, 0);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_;) {
      int k = colourAt({x, y}), len = 1;
      while (k >= 0 && colourAt({x + len, y}) == k) ++len;
      if (k >= 0 && len >= 3)
        for (int i = 0; i < len; ++i) h[static_cast<size_t>(index({x + i, y}))] = static_cast<uint8_t>(len);
      x += len;
    }
  for (int x = 0; x < width_; ++x)
    for (int y = 0; y < height_;) {
      int k = colourAt({x, y}), len = 1;
      while (k >= 0 && colourAt({x, y + len}) == k) ++len;
      if (k >= 0 && len >= 3)
        for (int i = 0; i < len; ++i) v[static_cast<size_t>(index({x, y + i}))] = static_cast<uint8_t>(len);
      y += len;
    }
  if (square_)
    for (int y = 0; y + 1 < height_; ++y)
      for (int x = 0; x + 1 < width_; ++x) {
        int k = colourAt({x, y});
        if (k >= 0 && colourAt({x + 1, y}) == k && colourAt({x, y + 1}) == k && colourAt({x + 1, y + 1}) == k)
          for (Coord c : {Coord{x, y}, Coord{x + 1, y}, Coord{x, y + 1}, Coord{x + 1, y + 1}})
            sq[static_cast<size_t>(index(c))] = 1;
      }
  std::vector<Group> groups;
  std::vector<uint8_t> seen(n, 0);
  for (size_t i = 0; i < n; ++i) {
    if (seen[i] || !(h[i] || v[i] || sq[i])) continue;
    Group g;
    g.colour = cells_[i].chip.colour;
    // A flood fill joins touching marked cells of one colour, so an L or T comes out as a single
    // group with both line lengths. A neighbour of the same colour that is in no line or square
    // stays out.
    std::vector<int16_t> stack{static_cast<int16_t>(i)};
    seen[i] = 1;
    while (!stack.empty()) {
      int16_t at = stack.back();
      stack.pop_back();
      g.cells.push_back(at);
      size_t u = static_cast<size_t>(at);
      g.longestH = std::max<int>(g.longestH, h[u]);
      g.longestV = std::max<int>(g.longestV, v[u]);
      g.square = g.square || sq[u];
      for (Side s : kStraightSides) {
        Coord p = cells_[u].coord + s;
        if (!inside(p)) continue;
        size_t w = static_cast<size_t>(index(p));
        if (!seen[w] && (h[w] || v[w] || sq[w]) && colourAt(p) == g.colour) {
          seen[w] = 1;
          stack.push_back(static_cast<int16_t>(w));
        }
      }
    }
    // The fill visits cells in no useful order. Sorted, the entry at half the size lies in the
    // middle of a straight line, which is where crushAll puts a bomb no swap has placed.
    std::sort(g.cells.begin(), g.cells.end());
    groups.push_back(std::move(g));
  }
  return groups;
}

ChipKind Board::bombFor(const Group& g) const {
  // The strongest pattern is tested first. A line of 5 crossed by 3 gives UltraColour, 5 alone
  // ColourBomb, 4 crossed by 3 CrossBomb, 4 alone SimpleBomb, and a square without a longer line
  // Ladybird. Three in a row earns nothing.
  int longest = std::max(g.longestH, g.longestV);
  bool crossing = g.longestH >= 3 && g.longestV >= 3;
  if (longest >= 5 && crossing) return ChipKind::UltraColour;
  if (longest >= 5) return ChipKind::ColourBomb;
  if (crossing) return ChipKind::CrossBomb;
  if (longest == 4) return ChipKind::SimpleBomb;
  if (g.square) return ChipKind::Ladybird;
  return ChipKind::None;
}

bool Board::resolveStep() {
  std::vector<Group> groups = findGroups();
  if (groups.empty()) {
    swapCells_.reset();
    return false;
  }
  ++stepStamp_;
  std::vector<Hit> hits;
  for (const Group& g : groups) {
    // Decided before the loop changes any cell: a single jammed cell spreads jam to the whole
    // group.
    bool jam = std::any_of(g.cells.begin(), g.cells.end(), [&](int16_t i) { return cells_[static_cast<size_t>(i)].jam; });
    for (int16_t i : g.cells) {
      hits.push_back({i, Cause::Match});
      Cell& c = cells_[static_cast<size_t>(i)];
      if (jam && !c.jam) {
        c.jam = true;
        ++stats_.jamCells;
        emit(EventKind::JamSpread, c.coord);
        addScore(kJamScore, c.coord);
      }
      for (Side s : kStraightSides)
        if (int16_t n = c.near[sideIndex(s)]; n >= 0) hits.push_back({n, Cause::Near});
    }
  }
  crushAll(std::move(hits), groups);
  // Only the first step after a swap may place its bomb where the player moved; later steps use
  // the middle of the group. The multiplier rises after scoring, so the first step counts once,
  // the next twice.
  swapCells_.reset();
  ++stats_.multiplier;
  return true;
}

// Crushes every hit, and whatever the bombs they set off reach; then puts the bombs the groups earned.
void Board::crushAll(std::vector<Hit> hits, const std::vector<Group>& groups) {
  struct NewBomb {
    int16_t cell;
    ChipKind kind;
    int colour;
  };
  std::vector<NewBomb> bombs;
  for (const Group& g : groups) {
    ++stats_.matches;
    ChipKind kind = bombFor(g);
    if (kind == ChipKind::None) continue;
    auto inGroup = [&](Coord c) { return std::find(g.cells.begin(), g.cells.end(), index(c)) != g.cells.end(); };
    int16_t where = -1;
    // a is where the player's chip landed, so it is preferred to b. Places are chosen before the
    // queue runs, while the chips that decide them are still there.
    if (swapCells_) {
      if (inGroup(swapCells_->a)) where = index(swapCells_->a);
      else if (inGroup(swapCells_->b)) where = index(swapCells_->b);
    }
    if (where < 0) where = g.cells[g.cells.size() / 2];
    if (isBomb(cells_[static_cast<size_t>(where)].chip.kind)) {
      // The bomb already there goes off; the new one takes a plain cell of the group, if any.
      where = -1;
      for (int16_t i : g.cells)
        if (cells_[static_cast<size_t>(i)].chip.kind == ChipKind::Plain) where = i;
    }
    if (where >= 0) bombs.push_back({where, kind, g.colour});
  }
  for (size_t q = 0; q < hits.size(); ++q) {
    // Copied, not referenced: fire appends to hits and may move the vector's storage. The loop
    // rereads the size, so those new hits are worked off too.
    Hit hit = hits[q];
    Cell& c = cells_[static_cast<size_t>(hit.cell)];
    // A block takes the hit in place of what lies in its cell, so jelly under it is untouched
    // until the block is gone.
    if (c.block != BlockKind::None) {
      if (hit.cause != Cause::Match) hitBlock(c, hit.cause);
      continue;
    }
    if (hit.cause != Cause::Near) hitJelly(c);
    Chip chip = c.chip;
    if (chip.empty()) continue;
    bool crush = false;
    // Stones break even from a match beside them, sugar drops never, and other chips only when
    // matched or blasted themselves.
    switch (chip.kind) {
      case ChipKind::Stone: crush = true; break;
      case ChipKind::SugarDrop: crush = false; break;
      default: crush = hit.cause != Cause::Near; break;
    }
    if (!crush) continue;
    if (hit.cause == Cause::Near) hitJelly(c);
    // Emptied before fire, so a bomb goes off once however many blasts reach it, and chain
    // reactions come to an end.
    c.chip = {};
    if (isBomb(chip.kind)) {
      fire(hit.cell, chip, matches(chip.kind) ? chip.colour : -1, hits);
      if (matches(chip.kind)) ++stats_.collected[static_cast<size_t>(chip.colour)];
      continue;
    }
    emit(EventKind::Crushed, c.coord, c.coord, chip);
    if (chip.kind == ChipKind::Plain) {
      ++stats_.collected[static_cast<size_t>(chip.colour)];
      addScore(kChipScore, c.coord);
    } else {
      addScore(kStoneScore, c.coord);
    }
  }
  // Placed after the queue is empty, so a new bomb cannot be set off by the step that earned it.
  for (const NewBomb& b : bombs) {
    Cell& c = cells_[static_cast<size_t>(b.cell)];
    if (!c.chip.empty() || c.block != BlockKind::None) continue;
    c.chip = makeChip(b.kind, b.colour);
    emit(EventKind::BombMade, c.coord, c.coord, c.chip);
  }
}

void Board::fire(int16_t from, Chip bomb, int colour, std::vector<Hit>& out) {
  Coord p = cells_[static_cast<size_t>(from)].coord;
  ++stats_.bombsFired;
  emit(EventKind::BombFired, p, p, bomb);
  addScore(kBombScore, p);
  auto hit = [&](Coord c) {
    if (const Cell* cl = cell(c)) out.push_back({index(cl->coord), Cause::Blast});
  };
  // The bomb's chip is already gone, so this hit on its own cell serves to crush the jelly
  // beneath.
  hit(p);
  switch (bomb.kind) {
    case ChipKind::SimpleBomb:
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) hit({p.x + dx, p.y + dy});
      break;
    case ChipKind::CrossBomb:
      for (int x = 0; x < width_; ++x) hit({x, p.y});
      for (int y = 0; y < height_; ++y) hit({p.x, y});
      break;
    case ChipKind::ColourBomb: {
      int k = colour >= 0 ? colour : mostCommonColour();
      // Bombs of that colour are hit as well, since colourAt covers matching kinds; UltraColour
      // below turns only plain chips into bombs.
      for (const Cell& c : cells_)
        if (c.present && colourAt(c.coord) == k && k >= 0) hit(c.coord);
      break;
    }
    case ChipKind::UltraColour: {
      int k = colour >= 0 ? colour : mostCommonColour();
      for (Cell& c : cells_)
        if (holdsChip(c) && c.chip.kind == ChipKind::Plain && c.chip.colour == k && k >= 0) {
          c.chip = makeChip(ChipKind::SimpleBomb, k);
          emit(EventKind::BombMade, c.coord, c.coord, c.chip);
          hit(c.coord);
        }
      break;
    }
    case ChipKind::RainbowHeart:
      for (const Cell& c : cells_)
        if (c.present) hit(c.coord);
      break;
    case ChipKind::Ladybird:
      for (int16_t t : ladybirdTargets(from, 3)) {
        emit(EventKind::LadybirdFlew, cells_[static_cast<size_t>(t)].coord, p);
        out.push_back({t, Cause::Blast});
      }
      break;
    default: break;
  }
}

// Ladybirds go where the level's target is: jelly, blocks, wanted colours, stones; else to any chip.
std::vector<int16_t> Board::ladybirdTargets(int16_t from, int count) {
  std::vector<std::pair<int, int16_t>> ranked;
  const LevelDesc& L = *level_;
  for (const Cell& c : cells_) {
    int16_t i = index(c.coord);
    if (!c.present || i == from) continue;
    int rank = 0;
    if (c.block != BlockKind::None) rank = 3;
    else if (c.jelly > 0 && !c.chip.empty() && c.chip.kind != ChipKind::SugarDrop) rank = 3;
    else if (L.target == TargetKind::Color && matches(c.chip.kind) &&
             stats_.collected[static_cast<size_t>(c.chip.colour)] < L.colourTargets[static_cast<size_t>(c.chip.colour)])
      rank = 2;
    else if (c.chip.kind == ChipKind::Stone) rank = 2;
    else if (matches(c.chip.kind)) rank = 1;
    if (rank > 0) ranked.push_back({rank, i});
  }
  std::vector<int16_t> out;
  // Draws at random among the highest rank left and removes each pick, so no cell comes twice.
  // With ranks 3, 2, 2, 1 and a count of 3, the 3 goes first and then both 2s. Fewer come back
  // when the candidates run out.
  while (static_cast<int>(out.size()) < count && !ranked.empty()) {
    int best = 0;
    for (auto& r : ranked) best = std::max(best, r.first);
    std::vector<size_t> top;
    for (size_t j = 0; j < ranked.size(); ++j)
      if (ranked[j].first == best) top.push_back(j);
    size_t pick = top[static_cast<size_t>(random_->range(0, static_cast<int>(top.size())))];
    out.push_back(ranked[pick].second);
    ranked.erase(ranked.begin() + static_cast<long>(pick));
  }
  return out;
}

int Board::mostCommonColour() const {
  std::array<int, kMaxColours> n{};
  for (const Cell& c : cells_)
    if (int k = colourAt(c.coord); c.present && k >= 0) ++n[static_cast<size_t>(k)];
  // A tie goes to the lower index: counts 4, 7, 7 give colour 1. With no matching chip the answer
  // is -1.
  int best = -1, most = 0;
  for (int k = 0; k < colours_; ++k)
    if (n[static_cast<size_t>(k)] > most) most = n[static_cast<size_t>(best = k)];
  return best;
}

void Board::hitJelly(Cell& c) {
  // The stamp lets one layer go per crush step: a cell that is both matched and blasted in a step
  // goes from 2 to 1, not to 0. jellyLeft counts cells, so it drops only with the last layer.
  if (c.jelly <= 0 || c.jellyStamp == stepStamp_) return;
  c.jellyStamp = stepStamp_;
  --c.jelly;
  if (c.jelly == 0) --stats_.jellyLeft;
  emit(EventKind::JellyCrushed, c.coord, c.coord, {}, c.jelly);
  addScore(kJellyScore, c.coord);
}

void Board::hitBlock(Cell& c, Cause cause) {
  if (cause == Cause::Near && c.block == BlockKind::Branch) return;  // branches give way to blasts only
  if (c.blockStamp == stepStamp_) return;
  c.blockStamp = stepStamp_;
  --c.blockLevel;
  emit(EventKind::BlockCrushed, c.coord, c.coord, {}, c.blockLevel);
  addScore(kBlockScore, c.coord);
  if (c.blockLevel > 0) return;
  if (c.block == BlockKind::Block) --stats_.blocksLeft;
  // finishMove reads this count: a weed destroyed during the move keeps the weeds from growing.
  if (c.block == BlockKind::Weed) ++weedsCrushedThisMove_;
  c.block = BlockKind::None;
  c.blockLevel = 0;
}

void Board::blastCell(Coord c) {
  if (!cell(c)) return;
  ++stepStamp_;
  crushAll({{index(c), Cause::Blast}}, {});
}

bool Board::spoonAt(Coord c) {
  Cell* cl = cell(c);
  if (!cl || cl->chip.kind == ChipKind::SugarDrop) return false;
  ++stepStamp_;
  stats_.multiplier = 1;
  if (cl->block != BlockKind::None) {
    hitJelly(*cl);
    hitBlock(*cl, Cause::Near);
  } else {
    crushAll({{index(c), Cause::Blast}}, {});
  }
  return true;
}

bool Board::putBomb(Coord c, ChipKind kind) {
  Cell* cl = cell(c);
  if (!cl || !isBomb(kind) || cl->block != BlockKind::None || cl->chip.kind != ChipKind::Plain) return false;
  cl->chip = makeChip(kind, cl->chip.colour);
  emit(EventKind::BombMade, c, c, cl->chip);
  return true;
}

std::optional<Coord> Board::putBombAnywhere(ChipKind kind) {
  std::vector<Coord> plain;
  for (const Cell& c : cells_)
    if (c.present && c.block == BlockKind::None && c.chip.kind == ChipKind::Plain) plain.push_back(c.coord);
  if (plain.empty() || !isBomb(kind)) return std::nullopt;
  Coord at = plain[static_cast<size_t>(random_->range(0, static_cast<int>(plain.size())))];
  putBomb(at, kind);
  return at;
}

std::optional<Coord> Board::ladybirdFromAbove() {
  std::vector<int16_t> target = ladybirdTargets(-1, 1);
  if (target.empty()) return std::nullopt;
  ++stepStamp_;
  stats_.multiplier = 1;
  Coord at = cells_[static_cast<size_t>(target[0])].coord;
  // The flight starts beyond the last row, so the ladybird comes in from outside the board.
  emit(EventKind::LadybirdFlew, at, {at.x, height_ + 2});
  crushAll({{target[0], Cause::Blast}}, {});
  return at;
}

void Board::addScore(int points, Coord where) {
  int v = static_cast<int>(std::lrint(static_cast<double>(stats_.multiplier) * points));
  stats_.score += v;
  // The event carries the points just gained, not the total: 10 points at multiplier 3 report 30.
  emit(EventKind::Score, where, where, {}, v);
}

// --- gravity ---

bool Board::gravityTick() {
  // One tick moves a chip by at most one step. Each arrival stamps its cell with the tick number,
  // and the later passes skip stamped cells, so a chip that fell cannot also teleport or slide.
  // The order is exits, straight falls, teleports, generators, then diagonal slides.
  ++tick_;
  bool moved = false;
  auto moveChip = [&](Cell& from, Cell& to, EventKind kind) {
    to.chip = from.chip;
    from.chip = {};
    movedStamp_[static_cast<size_t>(index(to.coord))] = tick_;
    emit(kind, to.coord, from.coord, to.chip);
    moved = true;
  };
  // A drop is collected only when it cannot fall further. As this runs before the moves, a drop
  // reaching its exit now stays there until the next tick.
  for (Cell& c : cells_)
    if (c.present && c.sugarDropExit && c.chip.kind == ChipKind::SugarDrop && !free(near(c, c.gravity))) {
      emit(EventKind::Collected, c.coord, c.coord, c.chip);
      c.chip = {};
      ++stats_.sugarCollected;
      --stats_.sugarOnBoard;
      addScore(kSugarScore, c.coord);
      moved = true;
    }
  auto stamped = [&](const Cell& c) { return movedStamp_[static_cast<size_t>(index(c.coord))] == tick_; };
  // Repeated because the scan may meet a chip before the one beneath it has left. Three chips
  // stacked over a hole thus all move down in the same tick, while the stamps stop any from moving
  // twice.
  for (bool again = true; again;) {
    again = false;
    for (Cell& c : cells_) {
      if (!movable(c) || stamped(c)) continue;
      int16_t t = c.near[sideIndex(c.gravity)];
      if (t >= 0 && free(&cells_[static_cast<size_t>(t)])) {
        moveChip(c, cells_[static_cast<size_t>(t)], EventKind::Moved);
        again = true;
      }
    }
  }
  for (Cell& c : cells_) {
    if (c.teleport < 0 || !movable(c) || stamped(c) || free(near(c, c.gravity))) continue;
    Cell& dest = cells_[static_cast<size_t>(c.teleport)];
    if (free(&dest)) moveChip(c, dest, EventKind::Teleported);
  }
  for (Cell& c : cells_) {
    if (!c.generator || !free(&c)) continue;
    Chip chip;
    if (source_) {
      chip = source_->next(*this, c.coord);
      chip.id = chip.empty() ? 0 : nextId_++;
    } else {
      chip = random_->value() > level_->stonePortion ? makeChip(ChipKind::Plain, randomColour())
                                                     : makeChip(ChipKind::Stone, -1);
    }
    if (chip.empty()) {
      moved = true;  // still filling: a settle goes on until the generator makes its chip
      continue;
    }
    if (chip.kind == ChipKind::SugarDrop) ++stats_.sugarOnBoard;
    c.chip = chip;
    movedStamp_[static_cast<size_t>(index(c.coord))] = tick_;
    emit(EventKind::Spawned, c.coord, c.coord, chip);
    moved = true;
  }
  // A cell nothing will fall into takes a chip from beside its feeder, one that cannot fall straight itself.
  for (Cell& e : cells_) {
    // Cells that are still fed from upstream wait for their own chip; sliding one in here would
    // take the place of a straight fall.
    if (!free(&e) || chipShadow(e)) continue;
    Side up = mirror(e.gravity);
    for (Side side : across(e.gravity)) {
      // diagonal wants the vertical side first, so the arguments change places when gravity runs
      // sideways. With gravity Bottom this tries TopLeft, then TopRight.
      Side d = isStraight(up) && (up == Side::Top || up == Side::Bottom) ? diagonal(up, side) : diagonal(side, up);
      int16_t si = e.near[sideIndex(d)];
      if (si < 0) continue;
      Cell& s = cells_[static_cast<size_t>(si)];
      if (!movable(s) || stamped(s) || s.gravity != e.gravity || free(near(s, s.gravity))) continue;
      moveChip(s, e, EventKind::Moved);
      break;
    }
  }
  return moved;
}

void Board::settle() {
  int guard = 0;
  for (;;) {
    // The guard counts ticks over the whole call, not per round. It ends a settle that would never
    // rest, for example when a chip source keeps returning an empty chip; the board may then still
    // be moving.
    while (gravityTick())
      if (++guard > kMaxTicks) return;
    if (!resolveStep()) return;
  }
}

bool Board::still() const {
  // Tried on a copy because gravityTick changes the board it runs on.
  Board probe(*this);
  probe.record_ = false;
  return !probe.hasMatch() && !probe.gravityTick();
}

void Board::finishMove(bool weedsGrow) {
  // Call it once the board has settled. Weeds grow before the search for a move, since the chip
  // they swallow may have been the last one to make a move possible.
  if (weedsGrow && weedsCrushedThisMove_ == 0) growWeed();
  weedsCrushedThisMove_ = 0;
  if (!findMove()) reshuffle();
}

void Board::growWeed() {
  std::vector<std::pair<int16_t, int16_t>> options;  // weed cell, cell it can take
  for (const Cell& c : cells_) {
    if (!c.present || c.block != BlockKind::Weed) continue;
    for (Side s : kStraightSides) {
      int16_t n = c.near[sideIndex(s)];
      if (n >= 0 && cells_[static_cast<size_t>(n)].block == BlockKind::None &&
          cells_[static_cast<size_t>(n)].chip.kind == ChipKind::Plain)
        options.push_back({index(c.coord), n});
    }
  }
  if (options.empty()) return;
  Cell& t = cells_[static_cast<size_t>(options[static_cast<size_t>(random_->range(0, static_cast<int>(options.size())))].second)];
  // Recorded before the chip is cleared, so the event still shows what the weed replaced.
  emit(EventKind::WeedGrew, t.coord, t.coord, t.chip);
  t.chip = {};
  t.block = BlockKind::Weed;
  t.blockLevel = 1;
}

bool Board::reshuffle() {
  std::vector<Cell*> plain;
  for (Cell& c : cells_)
    if (holdsChip(c) && c.chip.kind == ChipKind::Plain) plain.push_back(&c);
  for (int attempt = 0; attempt < 300; ++attempt) {
    // The first 100 attempts only exchange plain chips, which keeps the number of each colour.
    // After that they are coloured afresh, for boards where no arrangement of the present colours
    // works. Stones, bombs and sugar drops stay where they are.
    if (attempt < 100) {
      for (size_t i = plain.size(); i > 1; --i) {
        size_t j = static_cast<size_t>(random_->range(0, static_cast<int>(i)));
        std::swap(plain[i - 1]->chip, plain[j]->chip);
      }
    } else {
      for (Cell* c : plain) c->chip.colour = static_cast<int8_t>(randomColour());
    }
    if (!hasMatch() && findMove()) {
      emit(EventKind::Reshuffled, {});
      return true;
    }
  }
  // After the last attempt the board keeps its latest arrangement, which may hold a match or have
  // no move; false tells the caller so.
  emit(EventKind::Reshuffled, {});
  return false;
}

std::vector<Event> Board::takeEvents() { return std::exchange(events_, {}); }

void Board::emit(EventKind k, Coord where, Coord from, Chip chip, int value) {
  if (record_) events_.push_back({k, where, from, chip, value});
}

// --- the default generator rule ---

bool SpawnRule::wantsSugar(const LevelDesc& level, int dropsToCreate, int sugarOnBoard, float remainingResource) {
  if (level.target != TargetKind::SugarDrop || dropsToCreate <= 0 || level.sugarDrops <= 0) return false;
  // A drop comes at once when none is on the board. Otherwise they are spread over the level: with
  // 4 drops in all and 2 to create, the limit is 2 * 0.6 / 4 + 0.4 = 0.7, so the next waits until
  // the remaining resource is down to 0.7.
  return sugarOnBoard == 0 ||
         remainingResource <= static_cast<float>(dropsToCreate) * 0.6f / static_cast<float>(level.sugarDrops) + 0.4f;
}

Chip SpawnRule::decide(Board& board, int& dropsToCreate, float remainingResource) {
  const LevelDesc& level = board.level();
  if (wantsSugar(level, dropsToCreate, board.stats().sugarOnBoard, remainingResource)) {
    // The caller's counter drops as soon as the chip is decided, so a sugar drop returned here has
    // to be put on the board.
    --dropsToCreate;
    return board.makeChip(ChipKind::SugarDrop, -1);
  }
  if (board.random().value() > level.stonePortion) return board.makeChip(ChipKind::Plain, board.randomColour());
  return board.makeChip(ChipKind::Stone, -1);
}

}  // namespace m3
