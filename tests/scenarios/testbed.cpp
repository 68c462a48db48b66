// The engine's test bed: a few small scenes that automation scripts drive end to end.
#include "engine/core/engine.h"
#include "engine/runtime/launcher.h"

namespace {

// Counts taps on its object's messages and keeps a score in the store; waits in a routine.
class Scorer : public qv::Behaviour {
 public:
  const qv::MessageTable& messages() const override {
    static const auto table = qv::MessageTable::make<Scorer>({
        {"AddPoints", &Scorer::AddPoints},
        {"Greet", &Scorer::Greet},
        {"Later", &Scorer::Later},
    });
    return table;
  }
  void start() override { engine().store().setInt("starts", engine().store().getInt("starts") + 1); }
  void update() override {
    if (engine().input().backPressed()) {
      log("back pressed in " + scene().name());
      engine().loadScene(scene().index() == 0 ? 1 : 0);
    }
  }
  void AddPoints(int n) { engine().store().setInt("puntos", engine().store().getInt("puntos") + n); }
  void Greet(const std::string& who) { log("hola " + who); }
  void Later() { startRoutine(Delayed()); }
  qv::Routine Delayed() {
    co_await qv::WaitSeconds{1.0};
    engine().store().setString("later", "done");
  }
};

void registerScenes(qv::Engine& engine) {
  engine.registerScene("first", [](qv::Scene& s) {
    s.create("Controller").add<Scorer>();
    s.create("Hidden").setActive(false);
  });
  engine.registerScene("second", [](qv::Scene& s) { s.create("Controller").add<Scorer>(); });
}

}  // namespace

int main(int argc, char** argv) {
  qv::LaunchConfig config;
  config.appName = "quorvain-testbed";
  config.description = "Quorvain engine test bed";
  config.firstScene = "first";
  config.registerScenes = registerScenes;
  return qv::launch(argc, argv, config);
}
