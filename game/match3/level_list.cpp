// The parsed level list.
#include "game/match3/level_list.h"

#include <stdexcept>

namespace game {

const std::vector<m3::LevelDesc>& LevelList::all() {
  // Parsed once and never changed afterwards: read-only data shared by every engine of the process.
  static const std::vector<m3::LevelDesc> levels = [] {
    m3::ParseListResult r = m3::parseLevels(text());
    if (!r.error.empty()) throw std::runtime_error("match-three levels: " + r.error);
    for (size_t i = 0; i < r.levels.size(); ++i) r.levels[i].number = static_cast<int>(i) + 1;
    return r.levels;
  }();
  return levels;
}

}  // namespace game
