// What the adverts cost a frame: the network's clock and its worker's catch-up, the overlay mirroring the
// screen model, a visible banner; and posting callbacks' effects to the main thread.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "engine/ui/ui_system.h"
#include "game/ads/ad_manager.h"
#include "kits/ads/ads_system.h"
#include "kits/ads/banner_view.h"
#include "tests/support/test_world.h"

namespace {

// Frames of a scene with a few objects; `ads` adds the network, `banner` shows a banner.
void frames(benchmark::State& state, bool ads, bool banner) {
  qv::test::TestWorld w;
  w.engine.addSystem(std::make_unique<qv::UiSystem>(w.engine));
  ads::AdsSystem* sys = nullptr;
  if (ads) sys = &w.engine.addSystem(std::make_unique<ads::AdsSystem>(w.engine, ads::NetworkSettings{}));
  w.load("bench", [](qv::Scene& s) {
    for (int i = 0; i < 50; ++i) s.create("o" + std::to_string(i));
  });
  std::unique_ptr<ads::BannerView> view;
  if (banner) {
    view = std::make_unique<ads::BannerView>(sys->network(), "banner", ads::AdSize::standardBanner(),
                                             ads::AdPosition::Bottom);
    view->load({});
    view->show();
    w.run(1.0);
  }
  for (auto _ : state) w.step();
}

void BM_FrameWithoutAdverts(benchmark::State& state) { frames(state, false, false); }
void BM_FrameWithTheAdvertNetwork(benchmark::State& state) { frames(state, true, false); }
void BM_FrameWithABannerShowing(benchmark::State& state) { frames(state, true, true); }

// One piece of work posted from another thread and run by the main thread's drain.
void BM_PostFromAThreadThenDrain(benchmark::State& state) {
  qv::MainThreadQueue q;
  std::atomic<bool> stop{false};
  std::atomic<long> posted{0};
  std::thread poster([&] {
    while (!stop) {
      q.post([] {});
      ++posted;
      if (q.pending() > 1000) std::this_thread::yield();
    }
  });
  long ran = 0;
  for (auto _ : state) ran += static_cast<long>(q.drain());
  stop = true;
  poster.join();
  state.counters["items_per_drain"] = benchmark::Counter(static_cast<double>(ran), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_FrameWithoutAdverts);
BENCHMARK(BM_FrameWithTheAdvertNetwork);
BENCHMARK(BM_FrameWithABannerShowing);
BENCHMARK(BM_PostFromAThreadThenDrain);
BENCHMARK_MAIN();
