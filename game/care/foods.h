// The kitchen's seven foods: price, food gained and mood bonus, by the name of the food's object on the tray.
#pragma once
#include <array>
#include <string_view>

#include "game/care/care_keys.h"

namespace game {

struct Food {
  StoreKey key;  // the stock's key, also the food's object name
  int price;     // coins
  int gain;      // food value gained when eaten
  int bonus;     // mood gained when eaten
  std::string_view caption;  // what the buy button shows
};

inline constexpr std::array<Food, 7> kFoods{{
    {keys::kLeche, 100, 10, 0, "Milk"},
    {keys::kGalletas, 250, 20, 0, "Cookies"},
    {keys::kCrema, 300, 30, 2, "Custard"},
    {keys::kDonuts, 300, 25, 7, "Donut"},
    {keys::kCake, 350, 35, 8, "Cake"},
    {keys::kSandwich, 450, 35, 2, "Sandwich"},
    {keys::kBurguer, 500, 50, 5, "Burger"},
}};

// What a food of that name gives; a name not on the list eats like milk.
inline Food foodNamed(std::string_view name) {
  for (const Food& f : kFoods)
    if (f.key.name == name) return f;
  Food milk = kFoods[0];
  milk.key = StoreKey{name, KeyKind::Int};
  return milk;
}

}  // namespace game
