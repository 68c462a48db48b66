// House adverts: the network's creatives are generated adverts for the game itself (its minigames, the shop,
// the kitchen, the chat, the match-three), each marked "Ad".
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ads {

struct Creative {
  std::string id;        // stable, e.g. "house.memory"
  std::string headline;  // "Memory pairs"
  std::string body;      // one line
  std::string action;    // the call to action on its button
  std::array<float, 4> background{};  // RGBA 0..1
  std::array<float, 4> accent{};
  std::string badge = "Ad";  // the marker every advert shows; "Test Ad" on a test device
};

// Every house creative, in a fixed order.
const std::vector<Creative>& houseCreatives();
// The creative for a draw of the network's random source.
const Creative& pickCreative(uint32_t draw);

}  // namespace ads
