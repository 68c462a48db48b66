// One headless frame of the room with the standard systems, while the player strokes the heroine: the ray
// through the pointer, the hearts, the needs, the status buttons, the animation and the UI's hit test.
#include <benchmark/benchmark.h>

#include "engine/render/camera.h"
#include "engine/runtime/standard_systems.h"
#include "game/room/interface.h"
#include "game/scenes/scene_list.h"
#include "tests/support/test_world.h"

namespace {

void BM_RoomFrameWhileStroking(benchmark::State& state) {
  qv::test::TestWorld w(qv::EngineConfig{});
  qv::installStandardSystems(w.engine);
  game::registerScenes(w.engine);
  w.engine.loadSceneNow("ActionCheck");
  w.step();
  glm::vec3 body = qv::Camera::main(w.engine)->worldToScreenPoint({0.0f, 0.9f, 0.0f});
  w.platform.pointerDown({body.x, body.y});
  w.step();
  auto* room = w.engine.find("Interface")->get<game::Interface>();
  for (auto _ : state) w.step();
  if (!room->TocaCuerpo) state.SkipWithError("the pointer missed the heroine");
  state.counters["mood"] = room->EstadoFlo;
}
BENCHMARK(BM_RoomFrameWhileStroking)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
