// A level description and its text form.
//
// A level is written as lines of "word values..." ('#' starts a comment), then a grid:
//
//   level 4                      optional; the registry numbers levels by their order
//   location 1                   the map location (1..3)
//   size 7 8                     width and height (3..12)
//   colours 5                    chip colours in play (3..6)
//   limit moves 20 | limit time 90
//   target none | jelly | block | jam | sugar N | colour C:N [C:N...]
//   stars 1000 2000 3000         the scores of the three stars, rising
//   stones 0.05                  the portion of new chips that are stones (0..1)
//   wall X Y SIDE [SIDE...]      walls on a cell's edges (top, bottom, left, right)
//   teleport X Y X2 Y2           chips resting at (X, Y) jump to (X2, Y2)
//   grid                         then one row per line, top row first, one token per cell:
//
//     .  a cell          -  no cell (a hole)        g  a generator
//     j  jelly           J  two-layer jelly         m  jam
//     1 2 3  a block of that many layers            r  a branch          w  a weed
//     s  a stone         x  a sugar-drop exit       a..f  a chip of colour 0..5
//     ^ v < >  gravity up, down (the default), left, right
//     S C O U H L  a simple, cross, colour, ultra-colour bomb, rainbow heart, ladybird
//
// A token combines letters ("gj", "J<"); coordinates count from the bottom-left cell (0, 0).
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kits/match3/chip.h"
#include "kits/match3/side.h"

namespace m3 {

inline constexpr int kMinSide = 3, kMaxSide = 12;

enum class TargetKind : uint8_t { None = 0, Jelly = 1, Block = 2, Color = 3, SugarDrop = 4, Jam = 5 };
enum class Limitation : uint8_t { Moves = 0, Time = 1 };
enum class BlockKind : uint8_t { None = 0, Block, Branch, Weed };

const char* targetKindName(TargetKind k);     // "None", "Jelly", ... as the HUD's texts key them
const char* limitationName(Limitation l);     // "Moves", "Time"
const char* blockKindName(BlockKind k);       // "", "Block", "Branch", "Weed"

// What the level sets for one cell.
struct SlotSettings {
  Coord coord;
  bool present = true;
  bool generator = false;
  bool sugarDropExit = false;
  bool jam = false;
  Side gravity = Side::Bottom;
  int jellyLevel = 0;
  BlockKind block = BlockKind::None;
  int blockLevel = 0;
  Chip chip;  // a chip placed by the level (colour or kind), empty when the board picks one
  std::array<bool, 4> walls{};  // Top, Bottom, Right, Left as in kStraightSides
  std::optional<Coord> teleport;
};

struct LevelDesc {
  int number = 0;
  int location = 1;
  int width = 0, height = 0;
  int colours = 5;
  Limitation limitation = Limitation::Moves;
  int limit = 20;  // moves, or seconds
  TargetKind target = TargetKind::None;
  int sugarDrops = 0;                       // target sugar-drop count
  std::array<int, kMaxColours> colourTargets{};  // chips to collect per colour (Color levels)
  std::array<int, 3> stars{};               // first, second, third star scores
  float stonePortion = 0.0f;
  std::vector<SlotSettings> slots;          // width * height, row by row from the bottom

  const SlotSettings& at(Coord c) const { return slots[static_cast<size_t>(c.y * width + c.x)]; }
  SlotSettings& at(Coord c) { return slots[static_cast<size_t>(c.y * width + c.x)]; }
  bool inside(Coord c) const { return c.x >= 0 && c.y >= 0 && c.x < width && c.y < height; }
  int jellySlots() const;  // cells whose jelly level is above 0
  int blockSlots() const;  // cells holding a plain block
  bool hasWalls() const;
  bool hasTeleports() const;
  bool hasSidewaysGravity() const;
  int maxJelly() const;
};

struct ParseResult {
  std::optional<LevelDesc> level;
  std::string error;  // "line N: what is wrong" when level is empty
};

// Parses one level. Every fault is reported with its line; nothing throws.
ParseResult parseLevel(std::string_view text);
// Several levels, each beginning with a "level" line. Stops at the first fault.
struct ParseListResult {
  std::vector<LevelDesc> levels;
  std::string error;
};
ParseListResult parseLevels(std::string_view text);

}  // namespace m3
