// The jump game on its real scene: the payout and the best score, the platform batches, the freeze until play
// and the countdown, the steering and its clamp, the bounce against the widest gap, one-way platforms, and a
// seeded bot that climbs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <tuple>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/store.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "game/jump/game_control.h"
#include "game/jump/game_gui.h"
#include "game/jump/jump_keys.h"
#include "game/jump/jump_rules.h"
#include "game/jump/jump_state.h"
#include "game/jump/plataformamueve.h"
#include "game/room/interface.h"
#include "game/scenes/scene_names.h"
#include "tests/support/game_world.h"
#include "tests/support/screen_box.h"

namespace game::test {
namespace {

struct JumpWorld : GameWorld {
  explicit JumpWorld(uint32_t seed = 7) {
    w.engine.random().setSeed(seed);
    load(scenes::kJumpgame);
    step();
  }
  qv::Store& store() { return *w.store; }
  GameControl& ctl() { return get<GameControl>(GameControl::Obj::Rig); }
  JumpShared& shared() { return w.engine.service<JumpShared>(); }
  qv::GameObject& her() { return obj("Jugador"); }
  glm::vec3 at() { return her().transform().position(); }
  std::string text(std::string_view name) { return get<qv::UiText>(name).text; }
  // The start button, then the countdown, until she is let go.
  void play() {
    ctl().BotonPlay();
    run(GameControl::kCountdown + 0.05);
  }
  // Platforms' heights, in creation order.
  std::vector<float> heights() {
    std::vector<float> out;
    for (const qv::ObjectRef& p : ctl().platforms)
      if (p) out.push_back(p->transform().position().y);
    return out;
  }
};

TEST(JumpPayout, HalfTheScoreRoundedDownAndNeverAbove350) {
  struct Case { int score, coins; };
  for (Case c : {Case{0, 0}, {1, 0}, {3, 1}, {250, 125}, {699, 349}, {700, 350}, {701, 350}, {702, 350},
                 {703, 350}, {5000, 350}})
    EXPECT_EQ(jump::payout(c.score), c.coins) << c.score;
}

// The end of a game on the real scene: the coins paid into "puntos", the best stored only when beaten, the end
// panel's texts and record sign, and a second game over paying nothing more.
TEST(JumpGameOver, PaysOnceAndKeepsTheBestUnlessBeaten) {
  struct Case {
    int score;
    std::optional<int> best;   // stored before the game
    std::optional<int> coins;  // "puntos" before the game
    int coinsAfter, bestAfter;
    bool record;
  };
  const Case cases[] = {
      {250, std::nullopt, std::nullopt, 125, 250, true},
      {701, 100, 40, 390, 701, true},
      {702, 1000, 0, 350, 1000, false},
      {1500, 10, 5, 355, 1500, true},
      {300, 300, 0, 150, 300, false},  // equal to the best: not replaced, no record sign
      {0, std::nullopt, 7, 7, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    JumpWorld jw;
    // The scene reads the store when it starts: set it, then load the game again.
    if (c.best) jw.store().setInt(keys::kBestScorePlatforms, *c.best);
    if (c.coins) jw.store().setInt(keys::kPuntos, *c.coins);
    jw.load(scenes::kJumpgame);
    jw.step();
    EXPECT_EQ(jw.text("MejorInicio"), "Best: " + std::to_string(c.best.value_or(0)));
    jw.ctl().BotonPlay();
    jw.shared().score = c.score;
    jw.ctl().GameOver();
    jw.ctl().GameOver();
    jw.step();
    EXPECT_EQ(jw.store().getInt(keys::kPuntos), c.coinsAfter);
    EXPECT_EQ(jw.store().getInt(keys::kBestScorePlatforms), c.bestAfter);
    EXPECT_EQ(jw.store().has(keys::kBestScorePlatforms), c.best.has_value() || c.score > 0);
    EXPECT_TRUE(jw.obj("PanelFin").activeInHierarchy());
    EXPECT_EQ(jw.obj("NewRecordTxt").activeInHierarchy(), c.record);
    EXPECT_EQ(jw.text("ScorePan"), std::to_string(c.score));
    EXPECT_EQ(jw.text("BestScorePan"), std::to_string(c.best.value_or(0)));  // the best before this game
    EXPECT_EQ(jw.text("PagoPan"), "+" + std::to_string(c.coinsAfter - c.coins.value_or(0)) + " coins");
  }
}

// The first batch is made by the start button: platforms at 0 and 6 only, each within the sides and 0.8 to 2.8
// wide, none moving, no star or bird; the next batch starts at 12.
TEST(JumpBatches, TheFirstBatchIsAt0And6AndTheNextStartsAt12) {
  for (uint32_t seed : {1u, 7u, 4242u}) {
    SCOPED_TRACE(seed);
    JumpWorld jw(seed);
    EXPECT_TRUE(jw.heights().empty());
    jw.ctl().BotonPlay();
    EXPECT_EQ(jw.heights(), (std::vector<float>{0.0f, 6.0f}));
    EXPECT_FLOAT_EQ(jw.ctl().platformsSpawnedUpTo, 12.0f);
    for (const qv::ObjectRef& p : jw.ctl().platforms) {
      glm::vec3 pos = p->transform().position(), scale = p->transform().localScale();
      EXPECT_GE(pos.x, -6.0f);
      EXPECT_LE(pos.x, 6.0f);
      EXPECT_GE(scale.x, 0.8f);
      EXPECT_LE(scale.x, 2.8f);
      EXPECT_FLOAT_EQ(scale.y, 0.12f);
      EXPECT_FALSE(p->get<plataformamueve>()->enabled());
    }
    // Her first bounce off the start cloud passes 0: the maintenance makes the next batch from 12.
    jw.play();
    jw.run(1.5);
    std::vector<float> h = jw.heights();
    ASSERT_GE(h.size(), 3u);
    EXPECT_FLOAT_EQ(h[2], 12.0f);
    // That batch climbs 6 at a time up to its limit, 10 above her and Plataformas more, and the one after it
    // will begin 2 above the limit, not 6 above its last platform.
    float limit = jw.ctl().nextPlatformCheck + static_cast<float>(jw.ctl().Plataformas);
    for (size_t i = 3; i < h.size(); ++i) EXPECT_FLOAT_EQ(h[i], h[i - 1] + 6.0f);
    EXPECT_LE(h.back(), limit);
    EXPECT_GT(h.back(), limit - 6.0f);
    EXPECT_FLOAT_EQ(jw.ctl().platformsSpawnedUpTo, limit + 2.0f);
  }
}

// Platforms slide, and stars and birds drift past, only in batches whose limit is above 50.
TEST(JumpBatches, NothingMovesAndNoStarOrBirdUpTo50) {
  auto decorated = [](float from, float upTo) {
    JumpWorld jw(3);
    jw.ctl().platformsSpawnedUpTo = from;
    jw.ctl().CreaPlataformas(upTo);
    jw.step();
    int moving = 0, stars = 0, birds = 0;
    for (const qv::ObjectRef& p : jw.ctl().platforms) moving += p->get<plataformamueve>()->enabled();
    // Copies are named after their kind and a number ("Estrella3"); their parts have names of their own.
    auto copyOf = [](const std::string& name, std::string_view kind) {
      return name.starts_with(kind) && name.size() > kind.size() && std::isdigit(name[kind.size()]);
    };
    for (const auto& o : jw.w.engine.scene()->objects()) {
      stars += copyOf(o->name(), GameControl::Obj::Star);
      birds += copyOf(o->name(), GameControl::Obj::Bird);
    }
    return std::tuple{moving, stars, birds};
  };
  EXPECT_EQ(decorated(0.0f, 50.0f), std::make_tuple(0, 0, 0));
  auto [moving, stars, birds] = decorated(50.0f, 400.0f);
  EXPECT_GT(moving, 0);
  EXPECT_EQ(stars, moving);  // a star with every sliding platform
  EXPECT_GT(birds, 0);
  EXPECT_LE(birds, stars);
}

// Nothing moves or falls before the start button; the countdown then holds her for its three seconds, shown
// as 3, 2, 1 and "Go!".
TEST(JumpStart, FrozenUntilPlayThenHeldThroughTheCountdown) {
  JumpWorld jw;
  glm::vec3 start = jw.at();
  jw.w.platform.tilt({1.0f, 0.0f, -1.0f});
  jw.run(3.0);
  EXPECT_EQ(jw.at(), start);
  EXPECT_EQ(jw.w.engine.time().timeScale, 0.0f);
  EXPECT_EQ(jw.shared().gameState, GameState::inicio);
  EXPECT_TRUE(jw.obj("BtnPlay").activeInHierarchy());

  jw.ctl().BotonPlay();
  EXPECT_FALSE(jw.obj("BtnPlay").activeInHierarchy());
  EXPECT_EQ(jw.shared().gameState, GameState::playing);
  std::vector<std::string> shown;
  for (int i = 0; i < 60 * 4; ++i) {
    jw.step();
    const std::string& t = jw.text("Cuenta");
    if (shown.empty() || shown.back() != t) shown.push_back(t);
    if (t != "Go!") EXPECT_EQ(jw.at(), start) << "moved during the countdown at " << t;
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "Go!"}));
  EXPECT_NE(jw.at().y, start.y);
  EXPECT_GT(jw.at().x, start.x);  // steered by the tilt once let go
  jw.run(1.0);
  EXPECT_FALSE(jw.obj("Cuenta").activeInHierarchy());
}

// Leaving before play reaches the room at normal speed, by the back key or by any load: the freeze ends with
// the scene.
TEST(JumpStart, LeavingWhileFrozenLeavesTheRoomRunning) {
  for (bool back : {true, false}) {
    SCOPED_TRACE(back ? "back key" : "a load");
    JumpWorld jw;
    if (back)
      jw.pressBack();
    else
      jw.load(scenes::kActionCheck);
    jw.run(1.0);
    EXPECT_EQ(jw.scene(), scenes::kActionCheck);
    EXPECT_EQ(jw.w.engine.time().timeScale, 1.0f);
  }
}

// The music is muted only when the stored setting exists and is 0.
TEST(JumpStart, MusicFollowsTheStoredSetting) {
  struct Case { std::optional<int> musica; bool muted; };
  for (Case c : {Case{std::nullopt, false}, {1, false}, {0, true}}) {
    JumpWorld jw;
    if (c.musica) jw.store().setInt(keys::kMusica, *c.musica);
    jw.load(scenes::kJumpgame);
    jw.step();
    EXPECT_EQ(jw.get<qv::AudioSource>("Musica").mute(), c.muted) << c.musica.value_or(-1);
  }
}

// Steering: the accelerometer's x, or the arrow keys and A/D, push her sideways until the side, where she stays.
TEST(JumpSteering, TiltAndKeysClampAtTheSides) {
  struct Case { float tilt; const char* key; float side; };
  for (Case c : {Case{1.0f, nullptr, 6.0f}, {-1.0f, nullptr, -6.0f}, {4.0f, nullptr, 6.0f}, {0.0f, "right", 6.0f},
                 {0.0f, "d", 6.0f}, {0.0f, "left", -6.0f}, {0.0f, "a", -6.0f}}) {
    SCOPED_TRACE(c.key ? c.key : std::to_string(c.tilt));
    JumpWorld jw;
    jw.play();
    jw.w.platform.tilt({c.tilt, 0.0f, -1.0f});
    if (c.key) jw.w.platform.keyDown(c.key);
    float furthest = 0.0f;
    for (int i = 0; i < 60 * 4; ++i) {
      jw.step();
      furthest = std::max(furthest, std::abs(jw.at().x));
      EXPECT_EQ(jw.at().x * c.side >= 0.0f, true) << "wrapped round to the other side";
    }
    EXPECT_FLOAT_EQ(jw.at().x, c.side);
    EXPECT_LE(furthest, 6.0f);
  }
}

// One bounce off the start cloud: it rises more than the widest gap between two platforms (8) with room for
// her feet to clear the next top, and less than the 10 below the rig that end the game, so bouncing on the
// same cloud never ends it.
TEST(JumpBounce, ClearsTheWidestGapAndStaysInSight) {
  JumpWorld jw;
  jw.play();
  float low = jw.at().y, high = low;
  bool rose = false;
  for (int i = 0; i < 60 * 8; ++i) {
    jw.step();
    high = std::max(high, jw.at().y);
    rose = rose || jw.at().y > low + 1.0f;
  }
  ASSERT_TRUE(rose);
  EXPECT_GT(high - low, jump::kWidestGap + 1.0f);
  EXPECT_LT(high - low, jump::kGameOverFall);
  EXPECT_EQ(jw.shared().gameState, GameState::playing);  // eight seconds on the start cloud, still in play
  // The score is the greatest whole height reached, shown as it is.
  EXPECT_EQ(jw.shared().score, static_cast<int>(std::floor(high)));
  EXPECT_EQ(jw.text("Marcador"), std::to_string(jw.shared().score));
}

// One-way platforms: rising under a platform she passes through it (no bounce off its underside); falling
// onto it from above she lands and bounces.
TEST(JumpBounce, PlatformsLetHerUpThroughAndCatchHerFromAbove) {
  JumpWorld jw;
  jw.ctl().BotonPlay();
  // One wide platform straight above the start cloud, well within a bounce.
  qv::GameObject& p = *jw.ctl().platforms[0].get();
  p.transform().setPosition({0.0f, 2.0f, GameControl::kPlatformZ});
  p.transform().setLocalScale({4.0f, 0.12f, 1.0f});
  jw.ctl().platforms[1]->transform().setPosition({-6.0f, 200.0f, GameControl::kPlatformZ});
  jw.run(GameControl::kCountdown + 0.05);
  float top = 2.06f;
  bool above = false, backOnIt = false;
  for (int i = 0; i < 60 * 5; ++i) {
    jw.step();
    float y = jw.at().y;
    if (y > top + 1.0f) above = true;
    if (above && y < top - 0.5f) FAIL() << "fell through the platform from above at y " << y;
    if (above && std::abs(y - top) < 0.4f && jw.get<qv::Rigidbody>("Jugador").velocity().y > 0) backOnIt = true;
  }
  EXPECT_TRUE(above) << "the platform's underside stopped her";
  EXPECT_TRUE(backOnIt) << "she never bounced off the platform's top";
}

// A bot that steers toward the next platform up climbs past the first three batches on several seeds.
TEST(JumpBot, FollowingThePlatformsClimbsPastThreeBatches) {
  for (uint32_t seed : {1u, 2u, 3u, 99u}) {
    SCOPED_TRACE(seed);
    JumpWorld jw(seed);
    jw.play();
    float landed = jw.at().y, lastVy = 0.0f;
    const qv::GameObject* target = nullptr;
    float batch3 = -1.0f;  // the height the third batch ends at, once it is made
    int batches = 1;
    float spawned = jw.ctl().platformsSpawnedUpTo;
    for (int i = 0; i < 60 * 120 && jw.shared().gameState == GameState::playing; ++i) {
      glm::vec3 me = jw.at();
      float vy = jw.get<qv::Rigidbody>("Jugador").velocity().y;
      if (lastVy <= 0.0f && vy > 5.0f) {  // a bounce: aim for the lowest platform above, within reach
        landed = me.y;
        target = nullptr;
        for (const qv::ObjectRef& p : jw.ctl().platforms) {
          float y = p ? p->transform().position().y : 0.0f;
          if (p && y > landed + 0.5f && y < landed + jump::kWidestGap + 0.5f &&
              (!target || y < target->transform().position().y))
            target = p.get();
        }
      }
      lastVy = vy;
      float aim = target && target->activeInHierarchy() ? target->transform().position().x : me.x;
      jw.w.platform.tilt({std::clamp((aim - me.x) * 2.0f, -1.0f, 1.0f), 0.0f, -1.0f});
      jw.step();
      if (jw.ctl().platformsSpawnedUpTo != spawned) {
        spawned = jw.ctl().platformsSpawnedUpTo;
        if (++batches == 3) batch3 = spawned - jump::kBatchGap;
      }
      if (batch3 > 0 && static_cast<float>(jw.shared().score) > batch3) break;
    }
    EXPECT_GT(batch3, 0.0f);
    EXPECT_GT(static_cast<float>(jw.shared().score), batch3) << "stopped at " << jw.shared().score;
  }
}

// Play again reloads the game at its start; the room's games panel leads here and the back button leads home.
// The box round what an object and its children draw, as the camera puts it on the screen.
qv::UiArea onScreen(qv::Engine& e, qv::GameObject& o) { return qv::test::screenBox(e, o); }

// Before play, at every window shape from 4:3 to 21:9: the start card, the score and the way out are whole on
// the screen, and the card leaves her in sight.
TEST(JumpLayout, TheStartCardIsWholeOnScreenBesideHer) {
  for (glm::ivec2 screen : {glm::ivec2{640, 480}, glm::ivec2{1024, 768}, glm::ivec2{800, 480}, glm::ivec2{1280, 720},
                            glm::ivec2{1920, 1080}, glm::ivec2{2560, 1080}}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    GameWorld world;
    world.w.platform.setScreen(screen, 160.0f);
    world.load(scenes::kJumpgame);
    world.step(2);
    auto* ui = world.w.engine.system<qv::UiSystem>();
    qv::UiArea card = ui->screenRect(world.obj("Inicio")).value_or(qv::UiArea{});
    for (const char* name : {"Inicio", "MarcadorFondo", "BtnPlay", "MejorInicio", "Salir"}) {
      qv::UiArea a = ui->screenRect(world.obj(name)).value_or(qv::UiArea{});
      EXPECT_GT(a.width * a.height, 0.0f) << name;
      EXPECT_GE(a.x, 0.0f) << name;
      EXPECT_GE(a.y, 0.0f) << name;
      EXPECT_LE(a.xMax(), static_cast<float>(screen.x)) << name;
      EXPECT_LE(a.yMax(), static_cast<float>(screen.y)) << name;
    }
    qv::UiArea her = onScreen(world.w.engine, world.obj("Jugador"));
    qv::UiArea both = card.intersect(her);
    EXPECT_EQ(both.width * both.height, 0.0f) << "the card on her";
  }
}

TEST(JumpWays, FromTheGamesPanelAndBack) {
  GameWorld world;
  world.load(scenes::kActionCheck);
  world.run(0.5);
  world.obj(Interface::Obj::Controller).send(Interface::Msg::CargaNivelJump);
  world.run(3.0);
  ASSERT_EQ(world.scene(), scenes::kJumpgame);
  auto& gui = world.get<GameGUI>("Main Camera");
  gui.Salir();
  EXPECT_TRUE(world.obj("Loading").activeInHierarchy());
  EXPECT_FALSE(world.obj("Jugador").activeInHierarchy());
  world.run(1.0);
  EXPECT_EQ(world.scene(), scenes::kActionCheck);
}

}  // namespace
}  // namespace game::test
