// How long the game's models take to load: each built-in .glb read into meshes, materials, skins, morph targets
// and clips, and the heroine built from hers into a scene (objects, the game's materials, worn items, colliders,
// animator). Each must stay well under 50 ms.
#include <benchmark/benchmark.h>

#include "engine/model/gltf_model.h"
#include "game/assets/heroine_model.h"
#include "game/assets/models.h"
#include "game/assets/textures.h"
#include "tests/support/test_world.h"

namespace {

void BM_ReadModel(benchmark::State& state) {
  game::ModelFile f = game::builtInModels()[static_cast<size_t>(state.range(0))];
  state.SetLabel(std::string(f.name));
  for (auto _ : state) {
    std::string error;
    auto model = qv::GltfModel::fromMemory(f.bytes.data(), f.bytes.size(), &error);
    if (!model) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(model);
  }
  state.counters["bytes"] = static_cast<double>(f.bytes.size());
}
BENCHMARK(BM_ReadModel)->DenseRange(0, static_cast<int>(game::builtInModels().size()) - 1)
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BuildHeroine(benchmark::State& state) {
  qv::test::TestWorld w;
  qv::Scene* scene = &w.load("stage", [](qv::Scene&) {});
  w.engine.service<game::Textures>();
  game::buildHeroine(*scene);  // the first build reads the model and paints the textures
  for (auto _ : state) {
    qv::GameObject& her = game::buildHeroine(*scene);
    state.PauseTiming();
    scene->destroyNow(her);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildHeroine)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
