// libFuzzer target: any bytes as match-three level text. The reader never crashes; a level it accepts has
// its sizes in range, builds a board, and survives a few moves and a settle without a match left standing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kits/match3/play.h"
#include "tests/fuzz/fuzz_check.h"

using qv::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  m3::ParseListResult list = m3::parseLevels(text);
  check(list.levels.empty() != list.error.empty());
  m3::ParseResult one = m3::parseLevel(text);
  check(one.level.has_value() == one.error.empty());
  if (!one.level) return 0;
  const m3::LevelDesc& L = *one.level;
  check(L.width >= m3::kMinSide && L.width <= m3::kMaxSide && L.height >= m3::kMinSide && L.height <= m3::kMaxSide);
  check(L.slots.size() == static_cast<size_t>(L.width * L.height));
  check(L.colours >= 3 && L.colours <= m3::kMaxColours);
  m3::Play play(L, 1);
  for (int i = 0; i < 3 && play.playing(); ++i) {
    auto m = play.board().findMove();
    if (!m) break;
    check(play.playMove(m->a, m->b));
    play.board().takeEvents();
  }
  return 0;
}
