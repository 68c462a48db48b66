// The memory game's manager.
//
// [SECTION] start: the level, the deal, the heroine, the music
// [SECTION] every frame: the cat, the pose timer, the back key, the miss, the tap
// [SECTION] the rules of an attempt
// [SECTION] the HUD and the end screen
// [SECTION] ways out and sounds
//
// Two things differ from a literal reading of the rules, both so that a tap can never corrupt the board: a card
// counts as face up by its own state, not by which of its colliders the ray met (a second tap on a card still
// turning would otherwise turn it back and pair it with itself), and a tap on a face-up card only clears a miss
// that is showing (it never touches the count of the attempt). Once the board is won or left no tap counts,
// so the cards flying away can neither be paired nor pay again; and the press that ends the board is not taken
// by the end screen's buttons, which appear under the pointer in that same frame.
#include "game/pairs/gamemanager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/gui/gui.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/store.h"
#include "engine/ui/ui_system.h"
#include "game/pairs/ficha.h"
#include "game/pairs/pairs_art.h"
#include "game/pairs/pairs_keys.h"
#include "game/scenes/scene_names.h"

namespace game {

const qv::MessageTable& gamemanager::messages() const {
  static const auto table = qv::MessageTable::make<gamemanager>({
      {Msg::Salir, &gamemanager::Salir},
      {Msg::Recarga, &gamemanager::Recarga},
      {Msg::LimpiaPosturas, &gamemanager::LimpiaPosturas},
      {Msg::MuestraMonedas, &gamemanager::MuestraMonedas},
  });
  return table;
}

// [SECTION] start: the level, the deal, the heroine, the music

void gamemanager::start() {
  qv::Store& store = engine().store();
  Level = store.has(keys::kNivel) ? store.getInt(keys::kNivel) : 1;
  PuntosPartida = 0;
  TAnim = 1.5f;
  glm::ivec2 screen = engine().input().screenSize();
  scrfactor = scaleFor(screen.x, screen.y);
  Tiradas = 0;
  for (int i = 0; i < kCards; ++i) cards_[static_cast<size_t>(i)] = qv::ObjectRef(find(std::string(Obj::CardPrefix) + std::to_string(i + 1)));
  deal();
  if (qv::Animator* a = anim.get()) a->play(Anim::Watching);
  if (qv::GameObject* music = find(Obj::Music))
    if (auto* src = music->get<qv::AudioSource>()) src->setMute(store.getInt(keys::kMusica) != 1);
}

// Each face goes to one odd-numbered and one even-numbered card: the faces are shuffled for the odd cards,
// then shuffled again for the even ones.
void gamemanager::deal() {
  auto give = [this](int first) {
    for (int k = 0; k < kPairs; ++k) {
      qv::GameObject* card = cards_[static_cast<size_t>(first + 2 * k)].get();
      if (!card) continue;
      qv::Transform* face = card->transform().find(ficha::Obj::Face);
      if (auto* r = face ? face->gameObject().get<qv::MeshRenderer>() : nullptr) r->setSharedMaterial(CaraFicha[static_cast<size_t>(k)]);
    }
  };
  shuffle();
  give(0);  // Ficha1, Ficha3 ... Ficha19
  shuffle();
  give(1);  // Ficha2, Ficha4 ... Ficha20
}

// Every place swapped with one drawn among all places, itself included.
void gamemanager::shuffle() {
  int n = static_cast<int>(CaraFicha.size());
  for (int i = 0; i < n; ++i) std::swap(CaraFicha[static_cast<size_t>(i)], CaraFicha[static_cast<size_t>(random().range(0, n))]);
}

float gamemanager::scaleFor(int width, int height) {
  // The end screen's last button ends at a third of the height plus 200 units: keep it on a landscape screen.
  float byWidth = static_cast<float>(width) * 0.75f / 320.0f;
  float byHeight = (static_cast<float>(height) * 2.0f / 3.0f - 8.0f) / 200.0f;
  return std::max(0.1f, std::min(byWidth, byHeight));
}

// [SECTION] every frame: the cat, the pose timer, the back key, the miss, the tap

void gamemanager::update() {
  float dt = time().deltaTime;
  bool wasOver = terminado();
  if (terminado())
    if (qv::GameObject* cat = Gato.get()) {
      glm::vec3 p = cat->transform().position();
      cat->transform().setPosition(p + (kCatTarget - p) * std::clamp(3.0f * dt, 0.0f, 1.0f));
    }
  if (TAnim > 0.0f) {
    TAnim -= 0.5f * dt;
    if (TAnim < 0.0f) {
      TAnim = 0.0f;
      LimpiaPosturas();
    }
  }
  if (engine().input().backReleased()) {
    if (Saliendo) {
      engine().loadScene(scenes::kRoomIndex);
    } else {
      Salir();
    }
  }
  if (Fallo && time().time - Tiempo > TiempoEspera) {
    turn(Ficha1);
    turn(Ficha2);
    Fallo = false;
    Cuenta = 0;
  }
  const qv::Input& in = engine().input();
  if (in.pointerPressed()) tap();
  // The press that ends the board is not a press on the end screen that appears under it.
  if (!wasOver && terminado() && in.pointerHeld()) swallowPress_ = true;
  if (swallowPress_ && !in.pointerHeld() && !in.pointerReleased()) swallowPress_ = false;
}

void gamemanager::tap() {
  if (terminado()) return;
  qv::Camera* cam = qv::Camera::main(engine());
  auto* physics = engine().system<qv::PhysicsSystem>();
  if (!cam || !physics) return;
  qv::Ray ray = cam->screenPointToRay(engine().input().pointerPosition());
  qv::RaycastHit hit;
  if (!physics->raycast(ray.origin, ray.direction, kRayLength, hit) || !hit.gameObject) return;
  qv::GameObject* o = hit.gameObject;
  if (o->name() == Obj::Fondo) return;
  if (o->name() == ficha::Obj::Face) {
    tapFaceUp();
    return;
  }
  ficha* card = cardOf(o);
  if (!card) return;  // the heroine, the cat, the garden: not a card
  if (card->Girado) {
    tapFaceUp();
  } else {
    tapFaceDown(card->gameObject());
  }
}

ficha* gamemanager::cardOf(qv::GameObject* o) const {
  for (qv::Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
    if (auto* f = t->gameObject().get<ficha>()) return f;
  return nullptr;
}

// [SECTION] the rules of an attempt

// A face-up card: a miss still showing is turned back early, at a point's cost; nothing else changes.
void gamemanager::tapFaceUp() {
  if (Fallo) clearMiss();
}

void gamemanager::clearMiss() {
  turn(Ficha1);
  turn(Ficha2);
  Fallo = false;
  log("Fallo");
  Cuenta = 0;
  PuntosPartida = std::max(0, PuntosPartida - 1);
}

void gamemanager::tapFaceDown(qv::GameObject& card) {
  if (Cuenta >= 2) return;
  card.send(ficha::Msg::Gira);
  ++Cuenta;
  if (Cuenta == 1) {
    if (Fallo) clearMiss();
    Cuenta = 1;  // clearing the miss ended the old attempt; this card starts the new one
    Ficha1 = qv::ObjectRef(&card);
    Ficha2 = qv::ObjectRef();
    play(SPulsa);
  }
  if (Cuenta == 2) {
    Ficha2 = qv::ObjectRef(&card);
    ++Tiradas;
    compare();
  }
}

void gamemanager::compare() {
  auto faceOf = [](const qv::ObjectRef& ref) -> const qv::Texture* {
    qv::GameObject* card = ref.get();
    qv::Transform* face = card ? card->transform().find(ficha::Obj::Face) : nullptr;
    auto* r = face ? face->gameObject().get<qv::MeshRenderer>() : nullptr;
    return r && r->sharedMaterial() ? r->sharedMaterial()->mainTexture().get() : nullptr;
  };
  const qv::Texture* a = faceOf(Ficha1);
  if (a && a == faceOf(Ficha2)) {
    pair();
  } else {
    miss();
  }
}

void gamemanager::pair() {
  log("Pareja");
  for (const qv::ObjectRef* c : {&Ficha1, &Ficha2})
    if (qv::GameObject* o = c->get()) o->send(ficha::Msg::Bloquea);
  Cuenta = 0;
  ++Aciertos;
  PuntosPartida += kPairPoints;
  LimpiaPosturas();
  if (random().range(0, 2) == 1) crossFade(Anim::Jump);
  TAnim = 1.0f;
  if (Aciertos >= kPairs) {
    win();
  } else {
    play(SPareja);
  }
}

void gamemanager::win() {
  LimpiaPosturas();
  play(SGanada);
  qv::Store& store = engine().store();
  store.setInt(keys::kNivel, (store.has(keys::kNivel) ? store.getInt(keys::kNivel) : 0) + 1);
  int bonus = static_cast<int>(std::floor(std::max(0.0, kBonusSeconds - time().timeSinceLevelLoad)));
  PuntosPartida += bonus;
  store.setInt(keys::kPuntos, std::max(0, store.getInt(keys::kPuntos)) + PuntosPartida);
  store.save();
  pagado_ = PuntosPartida;
  if (qv::Animator* a = anim.get()) a->setBool(Anim::PlaysBool, true);
  TAnim = 5.0f;
  for (const qv::ObjectRef& c : cards_)
    if (qv::GameObject* o = c.get()) o->send(ficha::Msg::Finaliza, {}, qv::Receiver::Optional);
  invoke(Msg::MuestraMonedas, kCoinsDelay);
  showEndPanel();
}

void gamemanager::showEndPanel() {
  if (qv::GameObject* panel = PanelFin.get()) panel->setActive(true);
}

void gamemanager::miss() {
  log("No Pareja");
  Cuenta = 0;
  Fallo = true;
  Tiempo = time().time;
  play(SError);
  LimpiaPosturas();
  crossFade(Anim::Hurt);
  TAnim = 0.5f;
}

void gamemanager::turn(const qv::ObjectRef& card) {
  if (qv::GameObject* o = card.get()) o->send(ficha::Msg::Gira);
}

void gamemanager::crossFade(std::string_view state) {
  if (qv::Animator* a = anim.get()) a->crossFadeInFixedTime(state, 0.1f);
}

void gamemanager::LimpiaPosturas() {
  if (qv::Animator* a = anim.get()) {
    a->setBool(Anim::RestBool, false);
    a->setBool(Anim::JumpBool, false);
  }
}

void gamemanager::MuestraMonedas() {
  coinsShown_ = true;
  play(SMonedas);
}

// [SECTION] the HUD and the end screen

void gamemanager::onGui() {
  qv::Gui* gui = engine().system<qv::Gui>();
  if (!gui) return;
  // Measured on every pass rather than once at start: the window may change shape, and an advert banner come
  // and go, while the game runs. The HUD and the end screen keep out of the banner's band.
  glm::ivec2 screen = gui->screenSize();
  qv::UiInsets banner;
  if (const auto* ui = engine().system<qv::UiSystem>()) banner = ui->insets();
  float top = banner.top;
  float usable = std::max(1.0f, static_cast<float>(screen.y) - banner.top - banner.bottom);
  scrfactor = scaleFor(screen.x, static_cast<int>(usable));
  float s = scrfactor;
  gui->setSkin(Marcador);
  Marcador.label.fontSize = static_cast<int>(35 * s);
  if (terminado()) {
    endScreen(*gui, s, top, usable);
  } else {
    hud(*gui, s, top);
  }
}

void gamemanager::shadowed(qv::Gui& gui, const qv::GuiRect& r, const std::string& text, float shadowX, float shadowY) {
  qv::GuiStyle style = Marcador.label;
  style.normal.textColor = {0, 0, 0, 1};
  gui.label({r.x + shadowX, r.y + shadowY, r.width, r.height}, text, style);
  style.normal.textColor = {1, 1, 0, 1};
  gui.label(r, text, style);
}

// Three boxes along the top: the level, the attempts and the score, the seconds. Each text sits on a score box,
// so it reads on the sky and the trees alike (on the garden, yellow reached barely 1.5:1 whatever its shadow).
void gamemanager::hud(qv::Gui& gui, float s, float top) {
  Marcador.label.alignment = qv::TextAnchor::MiddleCenter;
  Marcador.label.fontSize = static_cast<int>(30 * s);
  const qv::GuiRect level{4 * s, top + 2 * s, 148 * s, 56 * s}, score{154 * s, top + 2 * s, 148 * s, 56 * s},
      clock{304 * s, top + 2 * s, 92 * s, 56 * s};
  if (!MarcadorTxt.empty())
    for (const qv::GuiRect& box : {level, score, clock}) gui.drawTexture(box, MarcadorTxt);
  shadowed(gui, level, "Level " + std::to_string(Level), 2 * s, 2 * s);
  shadowed(gui, score, std::to_string(Tiradas) + " - " + std::to_string(PuntosPartida), 2 * s, 2 * s);
  shadowed(gui, clock, std::to_string(time().wholeSecondsSinceLevelLoad()), 2 * s, 2 * s);
}

// Laid out in the band the advert banner leaves: `top` is where it starts, `usable` its height.
void gamemanager::endScreen(qv::Gui& gui, float s, float top, float usable) {
  glm::ivec2 screen = gui.screenSize();
  float W = static_cast<float>(screen.x), H = top + std::floor(usable / 4), third = top + std::floor(usable / 3);
  Marcador.label.fontSize = static_cast<int>(80 * s);
  Marcador.label.alignment = qv::TextAnchor::UpperCenter;  // the shadow's taller box must not move its text
  qv::GuiStyle shadow = Marcador.label;
  shadow.normal.textColor = {0, 0, 0, 1};
  std::string score = "Score " + std::to_string(PuntosPartida);
  // What the board paid, once the win's tune has played; a board left early says it paid nothing.
  std::string coins = pagado_ >= 0 ? (coinsShown_ ? "+" + std::to_string(pagado_) + " coins" : std::string())
                                   : std::string("Left early: no coins");
  // Both lines on one plate of the score box's plum, as wide as the wider of them: over the garden the yellow
  // alone did not read.
  const qv::TextMeasurer& m = gui.measurer();
  float wide = std::max(m.width(score, 80 * s, true), m.width(coins, 28 * s, true)) + 48 * s;
  qv::GuiStyle plate = qv::GuiStyle::none();
  plate.normal.backgroundColor = pairs_art::kScoreBoxFill;
  plate.cornerRadius = 18 * s;
  gui.label({2 * s + (W - wide) / 2, H - 4 * s, wide, 120 * s}, "", plate);
  gui.label({2 * s, H + 2 * s, W, 80 * s}, score, shadow);
  qv::GuiStyle yellow = Marcador.label;
  yellow.normal.textColor = {1, 1, 0, 1};
  gui.label({2 * s, H, W, 60 * s}, score, yellow);
  if (!coins.empty()) {
    qv::GuiStyle line = Marcador.label;
    line.fontSize = static_cast<int>(28 * s);
    line.normal.textColor = {0, 0, 0, 1};
    gui.label({2 * s + 2 * s, H + 80 * s + 2 * s, W, 40 * s}, coins, line);
    line.normal.textColor = pagado_ >= 0 ? glm::vec4(1.0f, 0.86f, 0.3f, 1.0f) : glm::vec4(0.92f, 0.92f, 0.95f, 1.0f);
    gui.label({2 * s, H + 80 * s, W, 40 * s}, coins, line);
  }
  Marcador.button.fontSize = static_cast<int>(35 * s);
  bool play = gui.button({W / 4, third + 90 * s, W / 2, 50 * s}, "Play");
  bool exit = gui.button({W / 4, third + 150 * s, W / 2, 50 * s}, "Exit");
  if (swallowPress_) return;
  if (play) Recarga();
  if (exit) engine().loadScene(scenes::kRoomIndex);
}

// [SECTION] ways out and sounds

void gamemanager::Salir() {
  Saliendo = true;
  TAnim = 5.0f;
  for (const qv::ObjectRef& c : cards_)
    if (qv::GameObject* o = c.get()) o->send(ficha::Msg::Finaliza, {}, qv::Receiver::Optional);
  log("Saliendo...");
  showEndPanel();
}

void gamemanager::Recarga() {
  if (reloading_) return;  // one press, one new deal
  reloading_ = true;
  startRoutine(reload());
}

qv::Routine gamemanager::reload() {
  co_await qv::WaitSeconds{0.5f};
  engine().loadScene(scenes::kJuegoparejas);
}

void gamemanager::play(const std::shared_ptr<qv::AudioClip>& clip) const {
  auto* src = gameObject().get<qv::AudioSource>();
  if (src && clip && src->isActiveAndEnabled()) src->playOneShot(clip);
}

}  // namespace game
