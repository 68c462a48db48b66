// The heroine in the sword game.
//
// [SECTION] messages and operations
// [SECTION] life cycle and the frame step
// [SECTION] her trigger
// [SECTION] payout
// [SECTION] HUD (GUI passes)
#include "game/sword/chanentrena.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/gui/gui.h"
#include "engine/physics/collider.h"
#include "engine/store/store.h"
#include "engine/ui/canvas.h"
#include "game/scenes/scene_names.h"
#include "game/state/store_keys.h"
#include "game/sword/enemigos_manager.h"
#include "game/sword/mueve_heroina.h"

namespace game {

// [SECTION] messages and operations

const qv::MessageTable& chanentrena::messages() const {
  static const auto table = qv::MessageTable::make<chanentrena>({
      {Msg::RecibePuntos, &chanentrena::RecibePuntos},
      {Msg::Ataca1, &chanentrena::Ataca1},
      {Msg::Salta, &chanentrena::Salta},
      {Msg::Salir, &chanentrena::Salir},
      {Msg::Jugar, &chanentrena::Jugar},
  });
  return table;
}

void chanentrena::Ataca1() {
  if (!Jugando || EsFinal()) return;  // no swings on the start card or the end screen
  time_atack = time().time;
  filo(true);
  if (anim && !animations.empty() && animations.front()) anim->crossFade(animations.front()->name(), 0.0f);
}

void chanentrena::Salta() {
  if (!Jugando || EsFinal()) return;
  if (auto* mover = gameObject().get<MueveHeroina>(); mover && !mover->Salta()) return;  // already in the air
  if (anim) anim->crossFade(States::Jump, 0.5f);
}

void chanentrena::RecibePuntos(int p) {
  if (Regresivo != 0) Puntos += p;
}

void chanentrena::Salir() {
  if (qv::GameObject* l = loading.get()) l->setActive(true);
  engine().loadScene(scenes::kRoomIndex);
}

void chanentrena::Jugar() {
  if (Jugando) return;
  Jugando = true;
  TiempoIni = time().time;
  Regresivo = Duracion;
  if (qv::GameObject* card = Inicio.get()) card->setActive(false);
  if (auto* mover = gameObject().get<MueveHeroina>()) mover->Despierta();
  for (qv::GameObject* o : gameObject().scene().roots())
    if (auto* spawner = o->get<EnemigosManager>()) spawner->Empieza();
}

float chanentrena::scaleForDpi(float dpi) {
  float s = 1.0f;
  if (dpi != 0.0f) s = dpi * 2.0f / 288.0f;
  if (dpi < 144.0f) s = 1.0f;
  return std::floor(s);
}

float chanentrena::hudScale(float dpiScale, float screenHeight) {
  return std::max(dpiScale, screenHeight / 480.0f);
}

int chanentrena::payout(int score, bool hadCoins, int coins) {
  int paid = std::min(score, kTopeMonedas);
  return hadCoins ? paid + coins : paid;
}

// [SECTION] life cycle and the frame step

void chanentrena::awake() {
  anim = gameObject().get<qv::Animator>();
  TiempoIni = time().time;
  Regresivo = 11;
}

void chanentrena::start() {
  filo(false);
  float dpi = engine().input().dpi();
  scrfactor = scaleForDpi(dpi);
  log("Res: " + std::to_string(static_cast<int>(dpi)));
  if (qv::GameObject* l = loading.get()) l->setActive(false);
  if (qv::GameObject* m = find(Obj::Music))
    if (auto* src = m->get<qv::AudioSource>()) src->setMute(engine().store().getInt(keys::kMusica) != 1);
}

// The countdown and the back key belong to the frame: a fixed step may run no time in a short frame and miss a
// key that was down for that frame only.
void chanentrena::update() {
  if (engine().input().backPressed()) {
    Salir();
    return;
  }
  if (Jugando && Regresivo != 0) {
    int gone = static_cast<int>(std::floor(time().time - TiempoIni + 1e-9));
    Regresivo = std::max(0, Duracion - gone);
  }
}

void chanentrena::fixedUpdate() {
  if (time_atack > 0.0 && time().time - time_atack > kAtaqueDura) {
    time_atack = 0.0;
    filo(false);
  }
  if (Regresivo == 0) {
    pagar();
    return;
  }
  if (Recibe > 0.0f) Recibe = std::max(0.0f, Recibe - 4.0f * time().fixedDeltaTime);
}

// [SECTION] her trigger

// The sword's trigger is live only while she swings, so that every swing touches afresh whatever it reaches,
// even a zombie the sword was already resting against.
void chanentrena::filo(bool live) {
  if (qv::GameObject* sword = EspadaPlayer.get())
    if (auto* edge = sword->get<qv::Collider>()) edge->setEnabled(live);
}

void chanentrena::onTriggerEnter(qv::Collider& other) {
  qv::GameObject& o = other.gameObject();
  if (Regresivo == 0) {
    log(o.name());
    return;
  }
  if (o.name() == Obj::Pickup) {
    cogeEspada(o);
  } else if (o.tag() == Obj::EnemyWeapon && Recibe == 0.0f) {
    golpeRecibido();
  }
}

void chanentrena::cogeEspada(qv::GameObject& pickup) {
  // Her body and her sensor both meet the pickup: it is taken once.
  qv::GameObject* sword = EspadaPlayer.get();
  if (pickup.isDestroyed() || (sword && sword->activeSelf())) return;
  if (auto* src = gameObject().get<qv::AudioSource>(); src && CogeEspada) src->playOneShot(CogeEspada);
  gameObject().scene().destroy(pickup, 0.2);
  if (sword) sword->setActive(true);
  filo(Atacando());
}

void chanentrena::golpeRecibido() {
  if (auto* src = gameObject().get<qv::AudioSource>(); src && Queja) src->playOneShot(Queja);
  if (anim) anim->crossFade(States::Hurt, 0.1f);
  Recibe = kProteccion;
  UltimoGolpe = time().time;
  Dolor += 1;
  if (Dolor > kDolorMax) {
    if (anim) anim->crossFade(States::Knocked, 0.4f);
    Dolor = 0;
    Puntos /= 2;
  }
}

// [SECTION] payout

void chanentrena::pagar() {
  if (Guardado) return;
  qv::Store& store = engine().store();
  Puntos = payout(Puntos, store.has(keys::kPuntos), store.getInt(keys::kPuntos));
  store.setInt(keys::kPuntos, Puntos);
  Guardado = true;
  if (qv::GameObject* m = Mandos.get())
    if (auto* c = m->get<qv::Canvas>()) c->setEnabled(false);
}

// [SECTION] HUD (GUI passes)

void chanentrena::onGui() {
  if (qv::GameObject* l = loading.get(); l && l->activeInHierarchy()) return;
  qv::Gui* gui = engine().system<qv::Gui>();
  if (!gui) return;
  glm::ivec2 screen = gui->screenSize();
  const float W = static_cast<float>(screen.x), H = static_cast<float>(screen.y);
  const float s = hudScale(scrfactor, H);
  auto whole = [](float v) { return static_cast<int>(v); };
  gui->setSkin(Marcador);
  Marcador.box.fontSize = whole(20 * s);
  Marcador.label.fontSize = whole(30 * s);
  const float bw = static_cast<float>(whole(200 * s)), bh = static_cast<float>(whole(25 * s));
  auto px = [&](float v) { return static_cast<float>(whole(v)); };

  // The hit flash: the screen blushes red and fades in 0.4 s.
  if (UltimoGolpe >= 0.0) {
    float since = static_cast<float>(time().time - UltimoGolpe);
    const qv::GuiStyle* flash = Marcador.find(kFlashStyle);
    if (since < 0.4f && flash) {
      glm::vec4 was = gui->color();
      gui->setColor({1, 1, 1, 1.0f - since / 0.4f});
      gui->box({0, 0, W, H}, "", *flash);
      gui->setColor(was);
    }
  }
  if (Regresivo != 0) {
    const int shown = Jugando ? Regresivo : Duracion;
    gui->drawTexture({px(W / 2 - bw / 2), px(10 * s), px(bw * static_cast<float>(Dolor) * 10 / 100), bh}, progressBarFull);
    gui->box({px(W / 2 - bw / 2), px(10 * s), bw, bh}, std::to_string(Dolor));
    gui->label({px(W / 2 - bw / 2), px(32 * s), bw, px(32 * s)}, std::to_string(Puntos));
    // The last ten seconds turn the clock red.
    qv::GuiStyle clock = Marcador.label;
    if (Jugando && shown <= 10) clock.normal.textColor = {1.0f, 0.35f, 0.35f, 1.0f};
    // Wider than 50 s: three figures at 30 s do not fit in it.
    gui->label({px(5 * s), px(5 * s), px(kRelojAncho * s), px(32 * s)}, std::to_string(shown), clock);
  } else {
    Marcador.label.fontSize = whole(100 * s);
    gui->label({0, px(H / 2 - 60 * s), W, px(120 * s)}, std::to_string(Puntos));
  }
}

}  // namespace game
