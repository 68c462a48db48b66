// The game's thirty match-three levels, compiled in as text and read by the kit once per run.
#pragma once
#include <string_view>
#include <vector>

#include "kits/match3/level.h"

namespace game {

class LevelList {
 public:
  static constexpr int kLocations = 3;
  static std::string_view text();
  // The parsed levels, numbered 1.. in their order; a fault in the text is a build fault, so it throws.
  static const std::vector<m3::LevelDesc>& all();
};

}  // namespace game
