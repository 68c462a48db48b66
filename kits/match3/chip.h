// What a board cell can hold: plain chips of six colours, stones, sugar drops and the bombs.
#pragma once
#include <cstdint>

namespace m3 {

inline constexpr int kMaxColours = 6;

enum class ChipKind : uint8_t {
  None = 0,
  Plain,
  Stone,         // does not match; crushed by a match beside it or a blast
  SugarDrop,     // does not match and cannot be crushed; collected at a sugar-drop slot
  SimpleBomb,    // four in a line: blasts the 3x3 square around it
  CrossBomb,     // two lines crossing (L, T, +): clears its row and its column
  ColourBomb,    // five in a line: crushes every chip of one colour
  UltraColour,   // five in a line with a crossing line: every chip of one colour becomes a simple bomb
  RainbowHeart,  // two colour bombs swapped together: crushes the whole board
  Ladybird,      // a 2x2 square: sends three ladybirds to the cells that matter most
};

constexpr bool isBomb(ChipKind k) { return k >= ChipKind::SimpleBomb; }
// Bombs that have no colour of their own and go off when swapped with anything.
constexpr bool isColourless(ChipKind k) {
  return k == ChipKind::ColourBomb || k == ChipKind::UltraColour || k == ChipKind::RainbowHeart;
}
// Chips that take part in colour matches: plain chips and the coloured bombs.
constexpr bool matches(ChipKind k) {
  return k == ChipKind::Plain || k == ChipKind::SimpleBomb || k == ChipKind::CrossBomb || k == ChipKind::Ladybird;
}

struct Chip {
  ChipKind kind = ChipKind::None;
  int8_t colour = -1;  // 0..5 for matching chips, -1 otherwise
  uint32_t id = 0;     // stable identity while the chip lives (views follow it), 0 for none

  bool empty() const { return kind == ChipKind::None; }
  explicit operator bool() const { return !empty(); }
};

const char* chipKindName(ChipKind k);

}  // namespace m3
