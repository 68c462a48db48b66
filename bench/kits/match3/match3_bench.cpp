// The kit's speed: a board step (swap, match, fall, refill until still) on a full 9x9 board, the same with
// the events a view reads, and the greedy bot playing the game's thirty levels (levels per second).
#include <benchmark/benchmark.h>

#include "game/match3/level_list.h"
#include "kits/match3/bot.h"

namespace {

const char* kFull = R"(size 9 9
colours 5
limit moves 50
target none
stars 1 2 3
grid
  g g g g g g g g g
  . . . . . . . . .
  . . . . . . . . .
  . . . . . . . . .
  . . . . . . . . .
  . . . . . . . . .
  . . . . . . . . .
  . . . . . . . . .
  . . . . . . . . .
)";

void boardStep(benchmark::State& state, bool events) {
  m3::LevelDesc level = *m3::parseLevel(kFull).level;
  qv::Random random(1);
  m3::Board start(level, random);
  start.recordEvents(events);
  std::vector<m3::Move> moves = start.allMoves();
  size_t i = 0;
  int64_t ticks = 0;
  for (auto _ : state) {
    m3::Board b(start);
    const m3::Move& m = moves[i++ % moves.size()];
    b.swap(m.a, m.b);
    b.settle();
    ticks += b.stats().matches;
    benchmark::DoNotOptimize(b.stats().score);
  }
  state.counters["matches_per_step"] = benchmark::Counter(static_cast<double>(ticks) / state.iterations());
}

void BM_BoardStep(benchmark::State& state) { boardStep(state, false); }
void BM_BoardStepWithEvents(benchmark::State& state) { boardStep(state, true); }

void BM_BotLevels(benchmark::State& state) {
  const auto& levels = game::LevelList::all();
  m3::GreedyBot bot;
  uint32_t seed = 1;
  int64_t played = 0;
  for (auto _ : state) {
    for (const m3::LevelDesc& L : levels) {
      m3::Play play(L, seed);
      benchmark::DoNotOptimize(bot.playLevel(play).score);
      ++played;
    }
    ++seed;
  }
  state.counters["levels_per_second"] = benchmark::Counter(static_cast<double>(played), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_BoardStep)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BoardStepWithEvents)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BotLevels)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
