// The texts of the level map, its popups, the spin wheel and the developer panel, by key, in one place.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The text for a key; the key itself when there is none, so a missing text shows but is never blank.
std::string mapText(std::string_view key);
// What a wheel sector gives, for its caption and the "You won" line: "+1 Life", "+2 Spoon, +1 Bombs".
std::string rewardCaption(const std::vector<std::string>& items);

}  // namespace game
