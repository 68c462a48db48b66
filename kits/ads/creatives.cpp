// The house adverts for the game's own scenes. Colours follow the game's pastel palette.
#include "kits/ads/creatives.h"

namespace ads {

// Builds the fixed list of adverts on the first call and hands out references into it, which stay
// valid until the program ends. The rows stop before the badge, so each advert here carries the
// default "Ad". Their order matters, because pickCreative turns a draw into a position.
const std::vector<Creative>& houseCreatives() {
  static const std::vector<Creative> all = {
      {"house.memory", "Memory pairs", "Turn two cards, find the twins, win coins!", "Play now",
       {0.36f, 0.55f, 0.93f, 1}, {1.0f, 0.83f, 0.30f, 1}},
      {"house.jump", "Sky jump", "Bounce from cloud to cloud as high as you dare.", "Jump in",
       {0.30f, 0.74f, 0.86f, 1}, {1.0f, 0.55f, 0.66f, 1}},
      {"house.sword", "Sword of dawn", "Hold the garden against the sleepy zombies.", "Draw the sword",
       {0.47f, 0.34f, 0.72f, 1}, {0.98f, 0.78f, 0.36f, 1}},
      {"house.rhythm", "Dance with Nirelle", "Tap to the beat and earn a coin for every step.", "Dance",
       {0.93f, 0.42f, 0.62f, 1}, {0.55f, 0.92f, 0.96f, 1}},
      {"house.shop", "New in the shop", "Cat ears, a witch hat and a tiny dragon are waiting.", "Go shopping",
       {0.97f, 0.62f, 0.40f, 1}, {1.0f, 0.95f, 0.72f, 1}},
      {"house.kitchen", "Something sweet?", "Cake, sushi and ice cream fresh in the kitchen.", "Open the kitchen",
       {0.95f, 0.50f, 0.50f, 1}, {1.0f, 0.92f, 0.80f, 1}},
      {"house.match3", "Match three, win stars", "Slide the sweets, clear the jelly, beat the level.", "Play a level",
       {0.32f, 0.70f, 0.48f, 1}, {1.0f, 0.86f, 0.42f, 1}},
  };
  return all;
}

const Creative& pickCreative(uint32_t draw) {
  const auto& all = houseCreatives();
  // The remainder wraps a draw of any size onto the list: with seven adverts, draw 9 gives index
  // 2, the sword. The list must not be empty.
  return all[draw % all.size()];
}

}  // namespace ads
