// Benchmarks of the engine core: a frame of many objects, and named-message dispatch.
#include <benchmark/benchmark.h>

#include "tests/support/test_world.h"

namespace {

// Trivial per-frame work, so the benchmark measures the engine's own overhead.
class Spinner : public qv::Behaviour {
 public:
  void update() override { angle_ += 1.0f; }
  float angle_ = 0;
};
class Ticker : public qv::Behaviour {
 public:
  void update() override { ++ticks_; }
  int ticks_ = 0;
};

class Receiver : public qv::Behaviour {
 public:
  const qv::MessageTable& messages() const override {
    // Being a function-local static, the table is built on the first call and shared by every
    // Receiver, so later sends don't pay for building it.
    static const auto table = qv::MessageTable::make<Receiver>({
        {"SetInfo", &Receiver::SetInfo},
        {"Other", &Receiver::Other},
        {"More", &Receiver::More},
    });
    return table;
  }
  void SetInfo(int v) { value_ += v; }
  void Other() {}
  void More(float) {}
  int value_ = 0;
};

void BM_FrameOf1000ObjectsWithTwoBehaviours(benchmark::State& state) {
  qv::test::TestWorld w;
  w.load("bench", [](qv::Scene& s) {
    for (int i = 0; i < 1000; ++i) {
      qv::GameObject& o = s.create("o" + std::to_string(i));
      o.add<Spinner>();
      o.add<Ticker>();
    }
  });
  // One step runs before the timed loop, so work done only on the first frame stays out of the
  // figure.
  w.step();
  for (auto _ : state) w.engine.frame(1.0 / 60.0);
  // Each iteration is one frame with 1000 objects times 2 behaviours, so items per second counts
  // behaviour updates, not frames.
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_FrameOf1000ObjectsWithTwoBehaviours)->Unit(benchmark::kMicrosecond);

void BM_NamedMessageToObjectWithThreeBehaviours(benchmark::State& state) {
  qv::test::TestWorld w;
  qv::GameObject* target = nullptr;
  // Captured by reference because the pointer set while the scene loads is used by the timed loop
  // afterwards.
  w.load("bench", [&](qv::Scene& s) {
    target = &s.create("BtnEstado");
    // The three receivers share one object, so a single send has three handlers of the same name
    // to consider.
    for (int i = 0; i < 3; ++i) target->add<Receiver>();
  });
  for (auto _ : state) benchmark::DoNotOptimize(target->send("SetInfo", 60));
}
BENCHMARK(BM_NamedMessageToObjectWithThreeBehaviours)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
