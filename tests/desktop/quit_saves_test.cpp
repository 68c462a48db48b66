// Leaving the game by the window's close button or by SIGTERM, in the room: what the player changed there is
// stored as when she leaves by the room's own ways out, and the next start in the window shows it.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>

#include <SDL.h>
#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/runtime/desktop_session.h"
#include "engine/runtime/launcher.h"
#include "engine/runtime/standard_systems.h"
#include "engine/runtime/termination.h"
#include "engine/store/store.h"
#include "game/assets/heroine_model.h"
#include "game/room/interface.h"
#include "game/room/interface_estilo.h"
#include "game/room/room_keys.h"
#include "game/scenes/scene_list.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

// One start of the game in a window, on the store file of the data folder.
struct Start {
  explicit Start(const std::filesystem::path& dir) {
    qv::LaunchOptions opt;
    opt.width = 800;
    opt.height = 480;
    opt.dataDir = dir.string();
    std::string error;
    std::optional<qv::DesktopSession> s = qv::openDesktop(opt, dir, error);
    if (!s) throw std::runtime_error("no window: " + error);
    session = std::make_unique<qv::DesktopSession>(std::move(*s));
    store = qv::Store::open(dir / "store.sqlite");
    engine = std::make_unique<qv::Engine>(*session->platform, *store);
    engine->log().setConsole(false);
    qv::installStandardSystems(*engine, std::move(session->backends));
    session->attach(*engine);
    registerScenes(*engine);
    engine->loadSceneNow("ActionCheck");
    frames(20);
  }
  ~Start() {
    engine.reset();
    store.reset();
    session.reset();
  }
  void frames(int n) {
    for (int i = 0; i < n && !engine->quitRequested(); ++i) engine->frame(1.0 / 60.0);
  }
  Interface& room() { return *engine->scene()->find(Interface::Obj::Controller)->get<Interface>(); }
  InterfaceEstilo& styling() { return *engine->scene()->find(Interface::Obj::Controller)->get<InterfaceEstilo>(); }
  std::string hairShown() {
    HeroineMaterials m = heroineMaterials(*engine->scene()->find(std::string(HeroineNames::kRoot)));
    return m.hair && m.hair->mainTexture() ? m.hair->mainTexture()->name() : "";
  }

  std::unique_ptr<qv::DesktopSession> session;
  std::unique_ptr<qv::Store> store;
  std::unique_ptr<qv::Engine> engine;
};

struct Leaving {
  const char* name;
  void (*leave)();
};

class QuitSaves : public ::testing::TestWithParam<Leaving> {};

TEST_P(QuitSaves, TheRoomsLooksAndNeedsSurviveTheNextStart) {
  qv::test::TempDir dir;
  std::string chosen;
  int mood = 0;
  {
    Start first(dir.path());
    InterfaceEstilo& styling = first.styling();
    ASSERT_GT(styling.ColorPelo.size(), 3u);
    ASSERT_NE(first.room().Pelo, 3);
    styling.CambiaColorPelo(3);
    chosen = first.hairShown();
    ASSERT_EQ(chosen, styling.ColorPelo[3]->name());
    first.room().Estado = mood = 41;  // a need that changed since the room was entered
    GetParam().leave();
    // The game's own loop: it ends on the window's quit event or once a termination signal has come.
    first.engine->run([] { return qv::terminationSignal() != 0; });
    ASSERT_TRUE(first.engine->quitRequested()) << "the game went on after " << GetParam().name;
  }
  Start next(dir.path());
  EXPECT_EQ(next.room().Pelo, 3);
  EXPECT_EQ(next.hairShown(), chosen);
  EXPECT_EQ(next.store->getInt(keys::kEstado), mood);
}

// What a window manager's close button turns into once SDL has it: the last window's close is SDL_QUIT.
void closeTheWindow() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}
void terminate() { kill(getpid(), SIGTERM); }

// As the game does: the handlers go in before SDL starts, so SDL leaves them alone.
struct Handlers : ::testing::Environment {
  void SetUp() override { qv::installTerminationHandlers(); }
};
const auto* const kHandlers = ::testing::AddGlobalTestEnvironment(new Handlers);

INSTANTIATE_TEST_SUITE_P(Ways, QuitSaves,
                         // SIGTERM last: its flag stays set for the rest of the process.
                         ::testing::Values(Leaving{"closing the window", closeTheWindow}, Leaving{"SIGTERM", terminate}),
                         [](const auto& info) { return std::string(info.param.name[0] == 'S' ? "Sigterm" : "WindowClose"); });

}  // namespace
}  // namespace game
