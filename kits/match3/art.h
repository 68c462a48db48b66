// The kit's pictures, painted by code: a distinct shape for each chip colour (so colour is never the only
// clue), the bombs, stones, sugar drops, tiles, jelly, jam, blocks and the effects. Names start with "m3/";
// a game's texture library answers them with paint().
#pragma once
#include <string>
#include <string_view>

#include "engine/render/image.h"
#include "kits/match3/chip.h"
#include "kits/match3/level.h"

namespace m3::art {

inline constexpr int kSize = 96;  // chips and tiles are square pictures of this many pixels

std::string chipName(const Chip& chip);  // "m3/chip/plain/3", "m3/chip/simple/1", "m3/chip/stone", ...
std::string jellyName(int layers);       // "m3/jelly/1", "m3/jelly/2"
std::string blockName(BlockKind kind, int level);
inline constexpr const char* kTile = "m3/tile";
inline constexpr const char* kTileDark = "m3/tile/dark";
inline constexpr const char* kJam = "m3/jam";
inline constexpr const char* kBlast = "m3/blast";  // a bright ring that grows where a bomb goes off
inline constexpr const char* kSpark = "m3/spark";  // a star burst where a chip is crushed
inline constexpr const char* kHint = "m3/hint";    // the glow around a hinted chip
inline constexpr const char* kExit = "m3/exit";    // the arrow under a sugar-drop exit
inline constexpr const char* kLadybird = "m3/ladybird";
// The spin wheel: "m3/wheel/N" a disc of N slices (2 to 12; the first centred at the top, then clockwise),
// 512 pixels across; "m3/wheel/light" the ring round the slice the wheel's light is on.
std::string wheelName(int sectors);
inline constexpr const char* kWheelLight = "m3/wheel/light";

bool isArt(std::string_view name);
// The picture for a name; an empty image for a name the kit does not know.
qv::Image paint(std::string_view name);

// The chip colours as the board shows them (red, orange, yellow, green, blue, purple).
qv::Color colour(int index);

}  // namespace m3::art
