// The heroine's pose controller. Its frame: a held tap holds the idle timer back, a tap on her, the idle timer,
// the back-pose key, and clearing "Next" or "Back" once the base layer has left the remembered state.
#include "game/room/idle_changer.h"

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "game/room/face_update.h"
#include "game/room/micro_control.h"

namespace game {

const qv::MessageTable& IdleChanger::messages() const {
  static const auto table = qv::MessageTable::make<IdleChanger>({
      {Msg::SiguientePose, &IdleChanger::SiguientePose},
      {Msg::SiguienteAnimacion, &IdleChanger::SiguienteAnimacion},
      {Msg::Corre, &IdleChanger::Corre},
      {Msg::PonFeliz, &IdleChanger::PonFeliz},
      {Msg::ReseteaTiempo, &IdleChanger::ReseteaTiempo},
  });
  return table;
}

namespace {

constexpr std::string_view kNext = "Next";
constexpr std::string_view kBack = "Back";
constexpr std::string_view kBackKey = "down";

}  // namespace

// [SECTION] life cycle

void IdleChanger::awake() { wide_ = &engine().service<ClassWide>(); }

void IdleChanger::start() {
  anim = gameObject().get<qv::Animator>();
  if (anim) previousState = currentState = anim->currentState(0);
  say(Hola);
  switchTo(kGreeting);
  tiempo = now();
}

void IdleChanger::update() {
  const qv::Input& in = engine().input();
  if (in.pointerReleased())
    Pulsado = false;
  else if (Pulsado)
    tiempo = now();
  if (Paneles.empty()) return;
  if (!wide_->Interface.TiendaVisible && !panelOpen(0) && !panelOpen(1) && in.pointerPressed()) tap();
  idleTimer();
  if (in.keyPressed(kBackKey)) step(kBack);
  settleParameter(kNext);
  settleParameter(kBack);
}

// A tap on the heroine's legs annoys her; on the kitchen girl it plays her next motion. A press that a UI
// element took is not a tap on the 3D view.
void IdleChanger::tap() {
  Pulsado = true;
  const qv::Input& in = engine().input();
  auto* physics = engine().system<qv::PhysicsSystem>();
  qv::Camera* cam = qv::Camera::main(engine());
  if (in.pointerOverUi() || !physics || !cam) return;
  qv::Ray ray = cam->screenPointToRay(in.pointerPosition());
  qv::RaycastHit hit;
  if (!physics->raycast(ray.origin, ray.direction, kRayLength, hit) || !hit.gameObject) return;
  const std::string& name = hit.gameObject->name();
  log(name);
  if (name == Obj::Heroine)
    hit.gameObject->send(FaceUpdate::Msg::Enfadada);
  else if (name == Obj::Figure)
    SiguienteAnimacion();
}

void IdleChanger::idleTimer() {
  if (now() - tiempo <= kIdleSeconds) return;
  tiempo = now();
  if (anim && anim->isInState(0, kIdle)) switchTo(kIdleLookAround);
  if (qv::GameObject* talk = find(Obj::Micro)) talk->send(MicroControl::Msg::PoseHabla);
  int n = static_cast<int>(Frases.size());
  if (n >= 3) say(Frases[static_cast<size_t>(random().range(1, n - 1))]);
}

// The state is remembered as the parameter is set. Remembered only when a parameter was last cleared, it
// goes stale as soon as a played-once state settles by itself (the greeting into the idle), and a fresh "Next"
// would be cleared before the state machine had seen it.
void IdleChanger::step(std::string_view parameter) {
  if (!anim) return;
  previousState = anim->currentState(0);
  anim->setBool(parameter, true);
}

// "Next" and "Back" stay set until the base layer shows a state other than the one remembered. A fade counts
// as its destination: left set until the fade ends, the parameter would walk one more pose from there.
void IdleChanger::settleParameter(std::string_view parameter) {
  if (!anim || !anim->getBool(parameter)) return;
  currentState = anim->isInTransition(0) ? anim->nextState(0) : anim->currentState(0);
  if (currentState == previousState) return;
  anim->setBool(parameter, false);
  previousState = currentState;
}

// [SECTION] operations

void IdleChanger::SiguientePose() { step(kNext); }

void IdleChanger::SiguienteAnimacion() {
  say(Beep);
  if (animations.empty()) return;
  if (IdxAnim < 0 || IdxAnim >= static_cast<int>(animations.size())) IdxAnim = 0;
  if (const auto& clip = animations[static_cast<size_t>(IdxAnim)]) switchTo(clip->name());
  IdxAnim = (IdxAnim + 1) % static_cast<int>(animations.size());
}

void IdleChanger::Corre() { switchTo(kRun); }

void IdleChanger::PonFeliz() { switchTo(kHappy); }

void IdleChanger::ReseteaTiempo() { tiempo = now(); }

// [SECTION] helpers

void IdleChanger::switchTo(std::string_view state) {
  if (anim) anim->crossFade(state, 0.0f, 0);
}

void IdleChanger::say(const std::shared_ptr<qv::AudioClip>& clip) const {
  qv::AudioSource* s = ownSource();
  if (s && clip && s->isActiveAndEnabled()) s->playOneShot(clip);
}

bool IdleChanger::panelOpen(size_t index) const {
  qv::GameObject* p = index < Paneles.size() ? Paneles[index].get() : nullptr;
  return p && p->activeInHierarchy();
}

qv::AudioSource* IdleChanger::ownSource() const { return gameObject().get<qv::AudioSource>(); }

float IdleChanger::now() const { return static_cast<float>(time().time); }

}  // namespace game
