// Small boards for the kit's tests: levels written as text, and a background of five colours with no match.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "kits/match3/board.h"
#include "kits/match3/level.h"

namespace m3::test {

inline LevelDesc level(const std::string& text) {
  ParseResult r = parseLevel(text);
  EXPECT_TRUE(r.level) << r.error;
  return r.level ? *r.level : LevelDesc{};
}

// A width x height level of plain cells, generators on top, six colours in play, with extra lines.
inline std::string open(int w, int h, const std::string& extra = "", const std::string& rowsOverride = "") {
  std::string t = "size " + std::to_string(w) + " " + std::to_string(h) +
                  "\ncolours 6\nlimit moves 10\ntarget none\nstars 1 2 3\n" + extra + "grid\n";
  if (!rowsOverride.empty()) return t + rowsOverride;
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) t += y == h - 1 ? "g " : ". ";
    t += "\n";
  }
  return t;
}

// Colours every chip-holding cell (x + 2y) mod 5: neighbours always differ, so nothing matches, and colour 5
// is free for the shapes a test draws.
inline void background(Board& b) {
  for (const Cell& c : b.cells())
    if (c.present && c.block == BlockKind::None)
      b.place(c.coord, Chip{ChipKind::Plain, static_cast<int8_t>((c.coord.x + 2 * c.coord.y) % 5)});
}

inline int count(const std::vector<Event>& events, EventKind k) {
  int n = 0;
  for (const Event& e : events) n += e.kind == k;
  return n;
}

}  // namespace m3::test
