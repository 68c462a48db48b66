// Physics speed: one fixed step of N bodies (resting, falling, with Stay callbacks) and ray casts among N colliders.
#include <benchmark/benchmark.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/test_world.h"

namespace qv {
namespace {

class StayCounter : public Behaviour {
 public:
  void onCollisionStay(const Collision&) override { ++stays; }
  int stays = 0;
};

struct Bench {
  test::TestWorld w;
  PhysicsSystem& physics;
  Bench() : physics(w.engine.addSystem(std::make_unique<PhysicsSystem>(w.engine))) {}
};

// N balls on a grid above a floor, optionally with a behaviour that hears every contact.
void buildGrid(Scene& s, int n, float height, bool listeners) {
  GameObject& floor = s.create("floor");
  floor.transform().setPosition({0, -0.5f, 0});
  floor.add<BoxCollider>(glm::vec3(200, 1, 200));
  int side = 1;
  while (side * side < n) ++side;
  for (int i = 0; i < n; ++i) {
    GameObject& b = s.create("ball");
    b.transform().setPosition({1.5f * static_cast<float>(i % side), height, 1.5f * static_cast<float>(i / side)});
    b.add<SphereCollider>(0.5f);
    b.add<Rigidbody>();
    if (listeners) b.add<StayCounter>();
  }
}

void stepBench(benchmark::State& state, float height, bool settle, bool listeners) {
  Bench b;
  int n = static_cast<int>(state.range(0));
  b.w.load("grid", [&](Scene& s) { buildGrid(s, n, height, listeners); });
  if (settle) b.w.step(240);
  for (auto _ : state) b.physics.fixedStep(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_StepRestingBalls(benchmark::State& state) { stepBench(state, 0.5f, true, false); }
void BM_StepRestingBallsWithStayCallbacks(benchmark::State& state) {
  Bench b;
  int n = static_cast<int>(state.range(0));
  b.w.load("grid", [&](Scene& s) { buildGrid(s, n, 0.5f, true); });
  b.w.step(10);  // touching, not yet asleep; kept awake so that every step reports Stay
  std::vector<Rigidbody*> bodies;
  for (const auto& o : b.w.engine.scene()->objects())
    if (auto* rb = o->get<Rigidbody>()) bodies.push_back(rb);
  for (auto _ : state) {
    for (Rigidbody* rb : bodies) rb->wakeUp();
    b.physics.fixedStep(1.0f / 60.0f);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
void BM_StepFallingBalls(benchmark::State& state) { stepBench(state, 1000.0f, false, false); }

// Ray casts re-read every transform first, so their cost grows with the number of colliders.
void raycastBench(benchmark::State& state, bool autoSync) {
  Bench b;
  b.physics.setAutoSyncTransforms(autoSync);
  int n = static_cast<int>(state.range(0));
  b.w.load("grid", [&](Scene& s) { buildGrid(s, n, 0.5f, false); });
  b.w.step(240);
  RaycastHit hit;
  float x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(b.physics.raycast({x, 10, 0}, {0, -1, 0}, 20.0f, hit));
    x = x > 30 ? 0 : x + 0.37f;
  }
}

void BM_Raycast(benchmark::State& state) { raycastBench(state, true); }
void BM_RaycastWithoutAutoSync(benchmark::State& state) { raycastBench(state, false); }

BENCHMARK(BM_StepRestingBalls)->Arg(100)->Arg(1000);
BENCHMARK(BM_StepRestingBallsWithStayCallbacks)->Arg(100)->Arg(1000);
BENCHMARK(BM_StepFallingBalls)->Arg(100)->Arg(1000);
BENCHMARK(BM_Raycast)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_RaycastWithoutAutoSync)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
}  // namespace qv

BENCHMARK_MAIN();
