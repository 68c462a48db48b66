// The jump game's controller. Heights are the character's feet (its transform's y) and the rig's y.
#include "game/jump/game_control.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/store/store.h"
#include "engine/ui/ui_text.h"
#include "game/jump/game_gui.h"
#include "game/jump/jump_keys.h"
#include "game/jump/jump_rules.h"
#include "game/jump/jump_state.h"
#include "game/jump/plataformamueve.h"
#include "game/jump/playermovement.h"
#include "game/ui/ui_builders.h"

namespace game {

namespace {

// How far below a platform's top the feet may be and still land on it: a resting body sinks a little into
// what it stands on, and a falling one goes up to a step's fall into it before the contact is found.
constexpr float kLandingTolerance = 0.05f;

// The copy is named and placed while it is still inactive like its template, and switched on last,
// so it first becomes active at its own position.
qv::GameObject& copyOf(qv::Scene& scene, qv::GameObject& prefab, const std::string& name, glm::vec3 at) {
  qv::GameObject& o = scene.clone(prefab);
  o.setName(name);
  o.transform().setPosition(at);
  o.setActive(true);
  return o;
}

}  // namespace

const qv::MessageTable& GameControl::messages() const {
  static const auto table = qv::MessageTable::make<GameControl>({
      {Msg::BotonPlay, &GameControl::BotonPlay},
  });
  return table;
}

JumpShared& GameControl::shared() const { return engine().service<JumpShared>(); }

// The shared state is an engine service, so it is put back to inicio here: BotonPlay acts in no
// other state. The rig's position and the background colour are kept for GameOver and BotonPlay to
// restore. Without an object tagged as the player, playerTrans stays null and the per-step methods
// return early.
void GameControl::start() {
  if (qv::GameObject* p = engine().findWithTag(kPlayerTag)) playerTrans = &p->transform();
  posini = transform().position();
  shared().gameState = GameState::inicio;
  if (qv::Camera* cam = qv::Camera::main(engine())) ColorIni = cam->backgroundColor();
  qv::Store& store = engine().store();
  // Only a stored 0 mutes the music; a missing key leaves it playing.
  if (qv::GameObject* music = find(Obj::Music))
    if (auto* src = music->get<qv::AudioSource>(); src && store.has(keys::kMusica) && store.getInt(keys::kMusica) == 0)
      src->setMute(true);
  // Nothing moves or falls until the start button.
  engine().setTimeScale(0.0f);
}

void GameControl::onDestroy() {
  // Whichever way the scene is left, the next one runs at normal speed.
  engine().setTimeScale(1.0f);
}

void GameControl::BotonPlay() {
  // A second press is ignored: it would restart the countdown and add another batch of platforms.
  if (shared().gameState != GameState::inicio) return;
  if (qv::GameObject* b = BtnPlay.get()) b->setActive(false);
  platforms.clear();
  if (qv::Camera* cam = qv::Camera::main(engine())) cam->setBackgroundColor(ColorIni);
  // The first batch puts platforms at heights 0 and 6 (12 is past the limit of 10) and leaves
  // platformsSpawnedUpTo at 12.
  CreaPlataformas(10.0f);
  engine().setTimeScale(1.0f);
  shared().gameState = GameState::playing;
  cuentaAtras = kCountdown;
  if (qv::UiText* t = Cuenta.get()) {
    if (qv::GameObject* shown = shownCount()) shown->setActive(true);
    t->text = std::to_string(static_cast<int>(std::ceil(kCountdown)));
  }
}

// The countdown's panel, else its text alone.
qv::GameObject* GameControl::shownCount() const {
  if (qv::GameObject* p = CuentaPanel.get()) return p;
  return Cuenta ? &Cuenta->gameObject() : nullptr;
}

// Called by update when the countdown reaches zero: physics takes over the body and the steering
// is switched on. GameOver undoes both.
void GameControl::release() {
  if (!playerTrans) return;
  qv::GameObject& p = playerTrans->gameObject();
  if (auto* rb = p.get<qv::Rigidbody>()) rb->setKinematic(false);
  if (auto* m = p.get<Playermovement>()) m->setEnabled(true);
}

// Works upward in steps of 6 from where the last batch ended. Every x, size and decoration comes
// from the behaviour's random source, so adding, removing or reordering a draw changes the whole
// layout that follows.
void GameControl::CreaPlataformas(float upTo) {
  qv::Scene& sc = scene();
  qv::Random& rnd = random();
  float y = platformsSpawnedUpTo;
  while (y <= upTo) {
    if (qv::GameObject* prefab = platformPrefab.get()) {
      qv::GameObject& p = copyOf(sc, *prefab, std::string(Obj::Platform) + std::to_string(made_++),
                                 {rnd.range(-jump::kSide, jump::kSide), y, kPlatformZ});
      p.transform().setLocalScale({rnd.range(0.8f, 2.8f), 0.12f, 1.0f});
      p.add<plataformamueve>().setEnabled(false);  // switched on for some of them below
      platforms.emplace_back(&p);
    }
    // Drawn for every platform, even in low batches that don't use it. From 7 up, in a batch whose
    // limit is above 50, the platform just made starts moving and a star, perhaps also a bird, is
    // added.
    int r = rnd.range(0, 10);
    // Raised before the decorations are placed, so a star or bird sits within 1 of the next
    // platform's height, not of the one just made.
    y += jump::kPlatformStep;
    if (upTo > 50.0f && r >= 7) {
      if (qv::GameObject* last = platforms.empty() ? nullptr : platforms.back().get())
        if (auto* mueve = last->get<plataformamueve>()) mueve->setEnabled(true);
      if (qv::GameObject* prefab = Estrellas.get()) {
        qv::GameObject& star = copyOf(sc, *prefab, std::string(Obj::Star) + std::to_string(decor_),
                                      {rnd.range(-7.0f, 7.0f), y + rnd.range(-1.0f, 1.0f), kDecorZ});
        star.transform().setEulerAngles({-90.0f, 0.0f, 0.0f});
        float k = rnd.range(0.2f, 0.5f);
        star.transform().setLocalScale({k, 1.0f, k});
        star.add<Rotator>();
        sc.destroy(star, 15.0);
      }
      if (rnd.range(0, 10) >= 6)
        if (qv::GameObject* prefab = Pajaro.get()) {
          qv::GameObject& bird = copyOf(sc, *prefab, std::string(Obj::Bird) + std::to_string(decor_),
                                        {rnd.range(7.0f, 8.0f), y + rnd.range(-1.0f, 1.0f), kDecorZ});
          auto& vuela = bird.add<pajarovuela>();
          vuela.AlaIzquierda = qv::ObjectRef(ui::findBelow(bird, Obj::LeftWing));
          vuela.AlaDerecha = qv::ObjectRef(ui::findBelow(bird, Obj::RightWing));
        }
      // Star and bird of the same step share this number in their names.
      ++decor_;
    }
  }
  // One soft cloud drifts far behind each batch (scenery only: no collider, no part in the game).
  if (qv::GameObject* prefab = NubeFondo.get(); prefab && upTo >= platformsSpawnedUpTo) {
    // platformsSpawnedUpTo still holds the old batch end here, so the cloud falls somewhere
    // between this batch's first height and 4 above its limit. The check before it skips the cloud
    // when the limit lies below what is already built.
    qv::GameObject& c = copyOf(sc, *prefab, std::string(Obj::Cloud) + std::to_string(clouds_++),
                               {rnd.range(-16.0f, 16.0f), rnd.range(platformsSpawnedUpTo, upTo + 4.0f), kCloudZ});
    float k = rnd.range(2.5f, 4.5f);
    c.transform().setLocalScale({k * 1.8f, k, k});
    nubes.emplace_back(&c);
  }
  // The last platform lies less than 6 below the limit, or right on it, so the gap to the next
  // batch is at least 2 and under 8. With a limit of 40.5 the next batch starts at 42.5.
  platformsSpawnedUpTo = upTo + jump::kBatchGap;
}

// Removes what the rig has left behind and builds ahead of the character. Update calls it when she
// passes nextPlatformCheck, about every 10 units of climb; GameOver calls it once more to clear
// the sky.
void GameControl::Mantenimiento() {
  if (!playerTrans) return;
  qv::Scene& sc = scene();
  nextPlatformCheck = playerTrans->position().y + 10.0f;
  float below = transform().position().y - 10.0f;
  // Runs backwards so that erasing an entry shifts only entries already visited. References whose
  // object is already gone are dropped as well.
  for (size_t i = platforms.size(); i-- > 0;) {
    qv::GameObject* p = platforms[i].get();
    if (p && p->transform().position().y >= below) continue;
    if (p) sc.destroy(*p);
    platforms.erase(platforms.begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (size_t i = nubes.size(); i-- > 0;) {
    qv::GameObject* c = nubes[i].get();
    // Background clouds are kept 10 units longer than platforms, until they are 20 below the rig.
    if (c && c->transform().position().y >= below - 10.0f) continue;
    if (c) sc.destroy(*c);
    nubes.erase(nubes.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (qv::GameObject* s = Suelo.get(); s && s->transform().position().y < below) sc.destroy(*s);
  // With the character at 20.5 and Plataformas at 10, the next check is at 30.5 and platforms are
  // made up to 40.5, so new ones exist before she gets there.
  CreaPlataformas(nextPlatformCheck + static_cast<float>(Plataformas));
}

// One-way platforms: before each physics step, a platform is solid only while the feet are above its top.
void GameControl::fixedUpdate() {
  if (!playerTrans) return;
  float feet = playerTrans->position().y;
  // The tolerance grows with the falling speed: at 10 units a second and a step of 0.02 s it is
  // 0.05 + 0.3 = 0.35. While she rises it stays at 0.05. For a top at 6 and feet at 5.8, the
  // platform is therefore solid when she falls that fast and open when she rises.
  float sink = kLandingTolerance;
  if (auto* rb = playerTrans->gameObject().get<qv::Rigidbody>())
    sink += std::max(0.0f, -rb->velocity().y) * time().fixedDeltaTime * 1.5f;
  auto oneWay = [feet, sink](qv::GameObject* p) {
    if (!p) return;
    auto* box = p->get<qv::BoxCollider>();
    if (!box) return;
    float top = box->bounds().max.y;
    bool solid = feet >= top - sink;
    if (box->enabled() != solid) box->setEnabled(solid);
  };
  for (const qv::ObjectRef& p : platforms) oneWay(p.get());
  oneWay(Suelo.get());
}

void GameControl::update() {
  JumpShared& js = shared();
  if (js.gameState != GameState::playing || !playerTrans) return;
  float dt = time().deltaTime;
  qv::UiText* cuenta = Cuenta.get();
  // The countdown runs in the frame step: the character is let go when it reaches zero.
  if (cuentaAtras > 0.0f) {
    // Clamped at zero so that exactly one frame takes the "Go!" branch; from then on the zero
    // value sends later frames to the ya branch.
    cuentaAtras = std::max(0.0f, cuentaAtras - dt);
    if (cuentaAtras > 0.0f) {
      // Rounded up, so 2.4 shows 3 and 0.2 shows 1; a 0 is never shown.
      if (cuenta) cuenta->text = std::to_string(static_cast<int>(std::ceil(cuentaAtras)));
      return;
    }
    if (cuenta) cuenta->text = "Go!";
    ya = kGoShown;
    if (auto* src = gameObject().get<qv::AudioSource>(); src && Ya && src->isActiveAndEnabled()) src->playOneShot(Ya);
    release();
  } else if (ya > 0.0f) {
    ya -= dt;
    if (ya <= 0.0f)
      if (qv::GameObject* shown = shownCount()) shown->setActive(false);
  }

  float h = playerTrans->position().y;
  // nextPlatformCheck is 0 at first, so the first pass comes as soon as she is above height 0.
  if (h > nextPlatformCheck) {
    Mantenimiento();
    int whole = time().wholeSecondsSinceLevelLoad();
    // After 15 seconds, a pass that falls in a second divisible by 5 shortens the reach of later
    // batches by 1, down to 5. This pass has already built with the old value.
    if (whole % 5 == 0 && time().timeSinceLevelLoad > 15.0) Plataformas = std::max(5, Plataformas - 1);
    if (qv::Camera* cam = qv::Camera::main(engine())) {
      qv::Color c = cam->backgroundColor();
      c.r = std::max(0.0f, c.r - 0.15f * dt);
      c.g = std::max(0.0f, c.g - 0.15f * dt);
      c.b = std::max(0.0f, c.b - 0.15f * dt);
      cam->setBackgroundColor(c);
    }
  }
  glm::vec3 rig = transform().position();
  if (h > rig.y) {
    // Closes a share of the distance each frame: with the rig at 4, the character at 10 and a
    // frame of 1/60 s, it moves to 5. The cap of 1 keeps a frame longer than 0.1 s from
    // overshooting her.
    rig.y = rig.y + (h - rig.y) * std::min(1.0f, 10.0f * dt);
    transform().setPosition(rig);
  } else if (h < rig.y - jump::kGameOverFall) {
    GameOver();
    return;
  }
  // The score is the greatest whole height reached and never drops: 13.2 gives 13, and falling
  // back to 9 leaves it there.
  if (h > static_cast<float>(js.score)) js.score = static_cast<int>(std::floor(h));
}

// The guard keeps the sound and the payout to one per game, since CheckHighscore adds coins on
// each message.
void GameControl::GameOver() {
  JumpShared& js = shared();
  if (js.gameState == GameState::gameover) return;
  // The lift must come before the maintenance pass: with an upright rig the removal limit then
  // lies 30 above where the rig was, which clears the platforms around and above her. The rig goes
  // back to its starting place at the end.
  transform().setPosition(transform().position() + transform().up() * 40.0f);
  Mantenimiento();
  if (auto* src = gameObject().get<qv::AudioSource>(); src && Secae && src->isActiveAndEnabled()) src->playOneShot(Secae);
  js.gameState = GameState::gameover;
  // The character stops where she fell instead of dropping (and steering) for ever behind the end panel.
  if (playerTrans) {
    if (auto* rb = playerTrans->gameObject().get<qv::Rigidbody>()) rb->setKinematic(true);
    if (auto* m = playerTrans->gameObject().get<Playermovement>()) m->setEnabled(false);
  }
  // GameGUI sits on the main camera; this message makes it pay the coins and store a new record,
  // while its own update opens the end panel from the state set above.
  if (qv::Camera* cam = qv::Camera::main(engine())) cam->gameObject().send(GameGUI::Msg::CheckHighscore);
  log("Final:");
  transform().setPosition(posini);
}

}  // namespace game
