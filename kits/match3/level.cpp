// The level text form: a line-by-line reader that checks every value and reports the first fault by line.
#include "kits/match3/level.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace m3 {

// Turns level text into checked level descriptions, and enum values into names. parseLevels() cuts
// a text into pieces at its "level" lines and passes each to parseLevel(), where a Reader goes
// through it once, line by line. Walls and teleports wait until the grid is complete, and check()
// then judges the level as a whole. The first fault stops everything: helpers leave a message
// through bad() and return false, and read() turns it into a result through fail().
const char* targetKindName(TargetKind k) {
  switch (k) {
    case TargetKind::None: return "None";
    case TargetKind::Jelly: return "Jelly";
    case TargetKind::Block: return "Block";
    case TargetKind::Color: return "Color";
    case TargetKind::SugarDrop: return "SugarDrop";
    case TargetKind::Jam: return "Jam";
  }
  return "None";
}

const char* limitationName(Limitation l) { return l == Limitation::Time ? "Time" : "Moves"; }

// None gives an empty string, unlike the other name functions, which have a word for it.
const char* blockKindName(BlockKind k) {
  switch (k) {
    case BlockKind::Block: return "Block";
    case BlockKind::Branch: return "Branch";
    case BlockKind::Weed: return "Weed";
    case BlockKind::None: break;
  }
  return "";
}

// The match is exact and in lower case. An unknown name gives Side::Null, so callers must check
// the result.
Side sideFromName(std::string_view n) {
  static constexpr std::pair<std::string_view, Side> names[] = {
      {"top", Side::Top},           {"bottom", Side::Bottom},       {"right", Side::Right},
      {"left", Side::Left},         {"topright", Side::TopRight},   {"topleft", Side::TopLeft},
      {"bottomright", Side::BottomRight}, {"bottomleft", Side::BottomLeft}};
  for (auto& [name, side] : names)
    if (name == n) return side;
  return Side::Null;
}

// Uses the spellings sideFromName() reads; keep the two in step.
const char* sideName(Side s) {
  switch (s) {
    case Side::Top: return "top";
    case Side::Bottom: return "bottom";
    case Side::Right: return "right";
    case Side::Left: return "left";
    case Side::TopRight: return "topright";
    case Side::TopLeft: return "topleft";
    case Side::BottomRight: return "bottomright";
    case Side::BottomLeft: return "bottomleft";
    case Side::Null: break;
  }
  return "null";
}

const char* chipKindName(ChipKind k) {
  switch (k) {
    case ChipKind::None: return "none";
    case ChipKind::Plain: return "plain";
    case ChipKind::Stone: return "stone";
    case ChipKind::SugarDrop: return "sugar";
    case ChipKind::SimpleBomb: return "simple";
    case ChipKind::CrossBomb: return "cross";
    case ChipKind::ColourBomb: return "colour";
    case ChipKind::UltraColour: return "ultra";
    case ChipKind::RainbowHeart: return "heart";
    case ChipKind::Ladybird: return "ladybird";
  }
  return "none";
}

// Counts cells, not layers: a double jelly counts once.
int LevelDesc::jellySlots() const {
  return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](auto& s) { return s.jellyLevel > 0; }));
}
// Branches and weeds are not counted, so they cannot by themselves satisfy a block target in
// check().
int LevelDesc::blockSlots() const {
  return static_cast<int>(
      std::count_if(slots.begin(), slots.end(), [](auto& s) { return s.block == BlockKind::Block; }));
}
bool LevelDesc::hasWalls() const {
  return std::any_of(slots.begin(), slots.end(), [](auto& s) {
    return std::any_of(s.walls.begin(), s.walls.end(), [](bool w) { return w; });
  });
}
bool LevelDesc::hasTeleports() const {
  return std::any_of(slots.begin(), slots.end(), [](auto& s) { return s.teleport.has_value(); });
}
bool LevelDesc::hasSidewaysGravity() const {
  return std::any_of(slots.begin(), slots.end(),
                     [](auto& s) { return s.present && (s.gravity == Side::Left || s.gravity == Side::Right); });
}
int LevelDesc::maxJelly() const {
  int m = 0;
  for (auto& s : slots) m = std::max(m, s.jellyLevel);
  return m;
}

namespace {

// The words are views into the line, so the text behind them must outlive the result. Runs of
// blanks separate words and never produce an empty one.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// Takes the whole word or nothing: "12a" fails because reading stops before its end, and an
// overflowing number fails through ec. v is written only on success, so a default survives a bad
// word.
bool toInt(std::string_view s, int& v, int lo, int hi) {
  int x = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), x);
  if (ec != std::errc() || p != s.data() + s.size() || x < lo || x > hi) return false;
  v = x;
  return true;
}

bool toPortion(std::string_view s, float& v) {
  // Written as a decimal fraction: "0", "0.05", "1"; from_chars for float keeps the locale out of it.
  double x = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), x);
  // from_chars also reads "nan", which would slip past both range comparisons, hence the isfinite
  // test.
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(x) || x < 0.0 || x > 1.0) return false;
  v = static_cast<float>(x);
  return true;
}

// Good for one read(), since its position only moves forward. It holds a view, so the text must
// outlive it.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // Size, target and grid may appear once; the other settings may be repeated, and the last one
  // counts.
  ParseResult read() {
    ParseResult r;
    LevelDesc level;
    bool haveSize = false, haveLimit = false, haveTarget = false, haveStars = false, haveGrid = false;
    int gridRow = -1;  // rows still to read, counted from the top
    struct Pending {
      int line;
      std::vector<std::string_view> w;
    };
    std::vector<Pending> later;  // walls and teleports, checked once the grid is known
    std::string_view line;
    while (next(line)) {
      auto w = words(line);
      // Blank and comment-only lines are skipped, also between grid rows.
      if (w.empty()) continue;
      // Until the last row is in, each line with words is taken as a grid row and no keyword is
      // recognised.
      if (gridRow >= 0) {
        if (static_cast<int>(w.size()) != level.width) return fail("a grid row needs " + std::to_string(level.width) + " cells");
        // Rows are written from the top down while y grows upward: with height 9 the first row is
        // y 8 and the last is y 0.
        int y = gridRow;
        for (int x = 0; x < level.width; ++x)
          if (!cell(w[static_cast<size_t>(x)], level, {x, y})) return fail(error_);
        if (--gridRow < 0) haveGrid = true;
        continue;
      }
      std::string_view k = w[0];
      if (k == "level") {
        if (w.size() != 2 || !toInt(w[1], level.number, 1, 9999)) return fail("level takes a number 1..9999");
      } else if (k == "location") {
        if (w.size() != 2 || !toInt(w[1], level.location, 1, 3)) return fail("location takes 1..3");
      } else if (k == "size") {
        // The grid needs a size before it and a size cannot be given again, so the slots always
        // match width times height.
        if (haveSize) return fail("size given twice");
        if (w.size() != 3 || !toInt(w[1], level.width, kMinSide, kMaxSide) ||
            !toInt(w[2], level.height, kMinSide, kMaxSide))
          return fail("size takes a width and a height, each 3..12");
        haveSize = true;
      } else if (k == "colours") {
        // cell() tests chip letters against the count known when it reads them, so this line
        // belongs above the grid.
        if (w.size() != 2 || !toInt(w[1], level.colours, 3, kMaxColours)) return fail("colours takes 3..6");
      } else if (k == "limit") {
        int hi = 0;
        if (w.size() == 3 && w[1] == "moves") {
          level.limitation = Limitation::Moves;
          hi = 999;
        } else if (w.size() == 3 && w[1] == "time") {
          level.limitation = Limitation::Time;
          hi = 3600;
        } else {
          return fail("limit takes 'moves N' or 'time SECONDS'");
        }
        // The upper bound depends on the kind chosen above: 999 moves or 3600 seconds.
        if (!toInt(w[2], level.limit, 1, hi)) return fail("the limit is 1.." + std::to_string(hi));
        haveLimit = true;
      } else if (k == "target") {
        if (haveTarget) return fail("target given twice");
        if (!target(w, level)) return fail(error_);
        haveTarget = true;
      } else if (k == "stars") {
        if (w.size() != 4) return fail("stars takes three scores");
        for (int i = 0; i < 3; ++i)
          if (!toInt(w[static_cast<size_t>(i) + 1], level.stars[static_cast<size_t>(i)], 1, 10000000))
            return fail("a star score is 1..10000000");
        // The scores must rise strictly: 100 100 300 is refused.
        if (!(level.stars[0] < level.stars[1] && level.stars[1] < level.stars[2]))
          return fail("star scores must rise");
        haveStars = true;
      } else if (k == "stones") {
        if (w.size() != 2 || !toPortion(w[1], level.stonePortion)) return fail("stones takes a portion 0..1");
      } else if (k == "wall" || k == "teleport") {
        // The line number is kept with the words, so that a fault found after the whole text has
        // been read still names the right line.
        later.push_back({lineNo_, w});
      } else if (k == "grid") {
        if (!haveSize) return fail("grid before size");
        if (haveGrid) return fail("grid given twice");
        // Each slot gets its coordinate here, because cell() fills in only the other fields and
        // gravityEnds() depends on it.
        level.slots.assign(static_cast<size_t>(level.width * level.height), SlotSettings{});
        for (int y = 0; y < level.height; ++y)
          for (int x = 0; x < level.width; ++x) level.at({x, y}).coord = {x, y};
        gridRow = level.height - 1;
      } else {
        return fail("unknown word '" + std::string(k) + "'");
      }
    }
    // Tested first, so that a short grid is reported as such and not as a missing one.
    if (gridRow >= 0) return fail("the grid ends early");
    if (!haveSize || !haveGrid) return fail("a level needs size and grid");
    if (!haveLimit || !haveTarget || !haveStars) return fail("a level needs limit, target and stars");
    // Handled in the order written; each teleport is checked against those before it.
    for (auto& p : later) {
      lineNo_ = p.line;
      if (!(p.w[0] == "wall" ? wall(p.w, level) : teleport(p.w, level))) return fail(error_);
    }
    lineNo_ = 0;
    if (!check(level)) return fail(error_);
    r.level = std::move(level);
    return r;
  }

 private:
  bool next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    size_t end = text_.find('\n', pos_);
    // The last line need not end in a newline.
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    ++lineNo_;
    // A # cuts off the rest of the line wherever it stands, even in the middle of a word.
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    return true;
  }

  // The result's level is left unset, which is how parseLevels() recognises a failure.
  ParseResult fail(const std::string& what) {
    ParseResult r;
    r.error = lineNo_ > 0 ? "line " + std::to_string(lineNo_) + ": " + what : what;
    return r;
  }
  // Returns false so that a check can store its message and give up in one statement.
  bool bad(std::string what) {
    error_ = std::move(what);
    return false;
  }

  bool target(const std::vector<std::string_view>& w, LevelDesc& level) {
    if (w.size() < 2) return bad("target takes a kind");
    std::string_view t = w[1];
    if (t == "none" || t == "jelly" || t == "block" || t == "jam") {
      if (w.size() != 2) return bad("target " + std::string(t) + " takes nothing more");
      level.target = t == "none" ? TargetKind::None : t == "jelly" ? TargetKind::Jelly
                     : t == "block" ? TargetKind::Block : TargetKind::Jam;
      return true;
    }
    if (t == "sugar") {
      level.target = TargetKind::SugarDrop;
      if (w.size() != 3 || !toInt(w[2], level.sugarDrops, 1, 99)) return bad("target sugar takes a count 1..99");
      return true;
    }
    if (t == "colour") {
      level.target = TargetKind::Color;
      if (w.size() < 3) return bad("target colour takes C:N pairs");
      for (size_t i = 2; i < w.size(); ++i) {
        size_t colon = w[i].find(':');
        int c = 0, n = 0;
        // Only the widest range is tested here, because the colours line may still follow; check()
        // later refuses a colour that is not in play.
        if (colon == std::string_view::npos || !toInt(w[i].substr(0, colon), c, 0, kMaxColours - 1) ||
            !toInt(w[i].substr(colon + 1), n, 1, 999))
          return bad("a colour target is C:N with C 0..5 and N 1..999");
        // A count is at least 1, so a nonzero entry means this colour was already given.
        if (level.colourTargets[static_cast<size_t>(c)] != 0) return bad("colour " + std::to_string(c) + " given twice");
        level.colourTargets[static_cast<size_t>(c)] = n;
      }
      return true;
    }
    return bad("unknown target '" + std::string(t) + "'");
  }

  // The letters of one word add up on the same cell: "gj" is a generator with jelly. For the same
  // property the last letter wins, so "jJ" has two layers. A "-" means no cell only when it stands
  // alone; within a longer word it is an unknown letter.
  bool cell(std::string_view tok, LevelDesc& level, Coord c) {
    SlotSettings& s = level.at(c);
    if (tok == "-") {
      s.present = false;
      return true;
    }
    for (char ch : tok) {
      switch (ch) {
        // Adds nothing, so a lone "." is a present cell with default settings.
        case '.': break;
        case 'g': s.generator = true; break;
        case 'j': s.jellyLevel = 1; break;
        case 'J': s.jellyLevel = 2; break;
        case 'm': s.jam = true; break;
        case '1': case '2': case '3':
          s.block = BlockKind::Block;
          s.blockLevel = ch - '0';
          break;
        case 'r': s.block = BlockKind::Branch; s.blockLevel = 1; break;
        case 'w': s.block = BlockKind::Weed; s.blockLevel = 1; break;
        case 's': s.chip = {ChipKind::Stone, -1}; break;
        case 'x': s.sugarDropExit = true; break;
        case '^': s.gravity = Side::Top; break;
        case 'v': s.gravity = Side::Bottom; break;
        case '<': s.gravity = Side::Left; break;
        case '>': s.gravity = Side::Right; break;
        case 'a': case 'b': case 'c': case 'd': case 'e': case 'f': {
          int colour = ch - 'a';
          // With 4 colours, "a" to "d" pass and "e", which is 4, is refused.
          if (colour >= level.colours) return bad("chip colour '" + std::string(1, ch) + "' is not in play");
          s.chip = {ChipKind::Plain, static_cast<int8_t>(colour)};
          break;
        }
        // These three bombs take part in colour matches and so need a colour; the three colourless
        // ones below get -1.
        case 'S': s.chip = {ChipKind::SimpleBomb, 0}; break;
        case 'C': s.chip = {ChipKind::CrossBomb, 0}; break;
        case 'L': s.chip = {ChipKind::Ladybird, 0}; break;
        case 'O': s.chip = {ChipKind::ColourBomb, -1}; break;
        case 'U': s.chip = {ChipKind::UltraColour, -1}; break;
        case 'H': s.chip = {ChipKind::RainbowHeart, -1}; break;
        default: return bad("unknown cell letter '" + std::string(1, ch) + "'");
      }
    }
    // Tested after the last letter, so the order makes no difference: "g2" and "2g" are both
    // refused.
    if (s.block != BlockKind::None && (s.chip || s.generator))
      return bad("a block's cell holds no chip and no generator");
    return true;
  }

  // Reads the words at i and i + 1, so the caller must have checked the word count first.
  bool cellAt(const std::vector<std::string_view>& w, size_t i, const LevelDesc& level, Coord& c) {
    if (!toInt(w[i], c.x, 0, level.width - 1) || !toInt(w[i + 1], c.y, 0, level.height - 1))
      return bad("a cell is X Y inside the grid");
    // The range test above must come first, since at() is given these coordinates.
    if (!level.at(c).present) return bad("no cell at " + std::to_string(c.x) + " " + std::to_string(c.y));
    return true;
  }

  bool wall(const std::vector<std::string_view>& w, LevelDesc& level) {
    Coord c;
    if (w.size() < 4) return bad("wall takes X Y and sides");
    if (!cellAt(w, 1, level, c)) return false;
    for (size_t i = 3; i < w.size(); ++i) {
      Side s = sideFromName(w[i]);
      if (!isStraight(s)) return bad("a wall side is top, bottom, left or right");
      // The array is indexed by the side's number less one. Only the named cell is marked; its
      // neighbour's record is not touched.
      level.at(c).walls[static_cast<size_t>(s) - 1] = true;
    }
    return true;
  }

  bool teleport(const std::vector<std::string_view>& w, LevelDesc& level) {
    Coord from, to;
    if (w.size() != 5) return bad("teleport takes X Y X2 Y2");
    if (!cellAt(w, 1, level, from) || !cellAt(w, 3, level, to)) return false;
    if (from == to) return bad("a teleport leads to another cell");
    // A chain can be written in either order. After 2 to 3, adding 1 to 2 is caught here; after 1
    // to 2, adding 2 to 3 is caught by the loop below. Two teleports may share a destination.
    if (level.at(to).teleport || level.at(from).teleport) return bad("teleports do not chain");
    for (auto& s : level.slots)
      if (s.teleport && *s.teleport == from) return bad("teleports do not chain");
    if (level.at(to).block != BlockKind::None) return bad("a teleport leads to a free cell");
    level.at(from).teleport = to;
    return true;
  }

  // Looks at what no single line can decide. Absent cells are skipped, so a level needs three
  // present cells, not just three slots.
  bool check(const LevelDesc& level) {
    int generators = 0, exits = 0, jam = 0, present = 0;
    for (auto& s : level.slots) {
      if (!s.present) continue;
      ++present;
      generators += s.generator;
      exits += s.sugarDropExit;
      jam += s.jam;
    }
    if (present < 3) return bad("a level needs at least three cells");
    if (!gravityEnds(level)) return bad("gravity runs in a circle");
    if (generators == 0) return bad("a level needs a generator");
    switch (level.target) {
      case TargetKind::Jelly:
        if (level.jellySlots() == 0) return bad("a jelly level needs jelly");
        break;
      case TargetKind::Block:
        if (level.blockSlots() == 0) return bad("a block level needs blocks");
        break;
      case TargetKind::SugarDrop:
        if (exits == 0) return bad("a sugar level needs an exit");
        break;
      case TargetKind::Jam:
        if (jam == 0) return bad("a jam level needs jam to start from");
        break;
      case TargetKind::Color:
        // Tests only the colours beyond those in play: with 4 colours, entries 4 and 5 must be
        // zero.
        for (int c = level.colours; c < kMaxColours; ++c)
          if (level.colourTargets[static_cast<size_t>(c)] > 0) return bad("a colour target names a colour not in play");
        break;
      case TargetKind::None: break;
    }
    return true;
  }

  // Follows each cell's fall (and a teleport where the fall leaves the board): a chip must come to rest
  // somewhere, or it would fall for ever. Walls and blocks are left out: they may go.
  static bool gravityEnds(const LevelDesc& level) {
    const size_t n = level.slots.size();
    // The cell a chip moves on to from each cell, as y * width + x; -1 where it comes to rest.
    std::vector<int> next(n, -1);
    for (auto& s : level.slots) {
      if (!s.present) continue;
      Coord t = s.coord + s.gravity;
      size_t i = static_cast<size_t>(s.coord.y * level.width + s.coord.x);
      // The neighbour in the direction of gravity comes first; a teleport counts only where that
      // neighbour is outside the grid or absent.
      if (level.inside(t) && level.at(t).present) next[i] = t.y * level.width + t.x;
      else if (s.teleport) next[i] = s.teleport->y * level.width + s.teleport->x;
    }
    std::vector<uint8_t> state(n, 0);  // 0 unseen, 1 on the current walk, 2 known to end
    for (size_t start = 0; start < n; ++start) {
      std::vector<size_t> walk;
      size_t at = start;
      // The walk stops at a resting cell or at one already seen.
      while (state[at] == 0) {
        state[at] = 1;
        walk.push_back(at);
        if (next[at] < 0) break;
        at = static_cast<size_t>(next[at]);
      }
      // Finished walks are marked 2, so stopping on a 1 that has a next cell means this walk has
      // met itself. A ">" cell directly left of a "<" cell does that: first, second, first again.
      // A resting cell is also 1 here, but its next is -1.
      if (state[at] == 1 && next[at] >= 0 && std::find(walk.begin(), walk.end(), at) != walk.end() &&
          !(walk.back() == at && next[at] < 0))
        return false;
      // Cells known to end are not walked again, so the work grows only with the number of cells.
      for (size_t w : walk) state[w] = 2;
    }
    return true;
  }

  std::string_view text_;
  size_t pos_ = 0;
  // Counted from 1, as next() raises it before a line is used; 0 stands for no particular line.
  int lineNo_ = 0;
  std::string error_;
};

}  // namespace

ParseResult parseLevel(std::string_view text) { return Reader(text).read(); }

// All or nothing: one faulty level empties the list and leaves only the error. Text before the
// first "level" line is passed over without being checked.
ParseListResult parseLevels(std::string_view text) {
  ParseListResult out;
  // Split before every line that begins with "level"; each piece is one level.
  std::vector<size_t> starts;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    size_t i = line.find_first_not_of(" \t");
    // The word must end there, so "levels" does not start a piece. The length is tested first,
    // which keeps the index within the line.
    if (i != std::string_view::npos && line.substr(i).starts_with("level") &&
        (line.size() == i + 5 || line[i + 5] == ' ' || line[i + 5] == '\t'))
      starts.push_back(pos);
    pos = end + 1;
  }
  if (starts.empty()) {
    out.error = "no level in the text";
    return out;
  }
  int lineOffset = static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(starts[0]), '\n'));
  for (size_t i = 0; i < starts.size(); ++i) {
    size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
    std::string_view piece = text.substr(starts[i], end - starts[i]);
    ParseResult r = parseLevel(piece);
    if (!r.level) {
      out.levels.clear();
      out.error = "level " + std::to_string(i + 1) + " (from line " + std::to_string(lineOffset + 1) + "): " + r.error;
      return out;
    }
    out.levels.push_back(std::move(*r.level));
    lineOffset += static_cast<int>(std::count(piece.begin(), piece.end(), '\n'));
  }
  return out;
}

}  // namespace m3
