// The room controller. Its frame: the back key, the shop's pause, the heroine running off, stroking, the
// first-frame refresh, the needs clock, the buttons' canvas and the close-up, in that order.
#include "game/room/interface.h"

#include <algorithm>
#include <charconv>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/particle_emitter.h"
#include "engine/ui/ui_text.h"
#include "game/ui/animated_panel.h"
#include "game/ui/controlboton.h"
#include "game/room/face_update.h"
#include "game/room/idle_changer.h"
#include "game/room/micro_control.h"
#include "game/scenes/scene_names.h"
#include "game/state/ad_messages.h"
#include "game/state/loading_routine.h"
#include "game/state/menuini.h"
#include "game/room/room_keys.h"

namespace game {

// Keeps three needs that fall with time and change with stroking, shows them on buttons, and runs
// the shop, the games panel, the camera and the ways out to other scenes. Each need lives as a
// float that gathers small steps and as an int cut from it, which is shown and saved. awake must
// come first, because the rest writes through the shared state it fetches, and start then loads
// the store. update drives the frame, while button presses arrive as messages. TActuando links
// stroking and the clock: while it is not 0, neither starts a new reaction.
const qv::MessageTable& Interface::messages() const {
  static const auto table = qv::MessageTable::make<Interface>({
      {Msg::CargaEstados, &Interface::CargaEstados},
      {Msg::ActualizaEstados, &Interface::ActualizaEstados},
      {Msg::ActualizaBotones, &Interface::ActualizaBotones},
      {Msg::GuardaDatos, &Interface::GuardaDatos},
      {Msg::PulsaJuegos, &Interface::PulsaJuegos},
      {Msg::PulsaBotonTienda, &Interface::PulsaBotonTienda},
      {Msg::CamaraNormal, &Interface::CamaraNormal},
      {Msg::MuestraBanner, &Interface::MuestraBanner},
      {Msg::SuenaBeep, &Interface::SuenaBeep},
      {Msg::RateApp, &Interface::RateApp},
      {Msg::ColocaObjetos, &Interface::ColocaObjetos},
      {Msg::CambiaEspada, &Interface::CambiaEspada},
      {Msg::Salir, &Interface::Salir},
      {Msg::CargaNivel, &Interface::CargaNivel},
      {Msg::CargaNivelMemory, &Interface::CargaNivelMemory},
      {Msg::CargaNivelMusical, &Interface::CargaNivelMusical},
      {Msg::CargaNivelDuerme, &Interface::CargaNivelDuerme},
      {Msg::CargaNivelCome, &Interface::CargaNivelCome},
      {Msg::CargaNivelRealidad, &Interface::CargaNivelRealidad},
      {Msg::CargaNivelJump, &Interface::CargaNivelJump},
      {Msg::CargaNivelConecta, &Interface::CargaNivelConecta},
      {Msg::LoadNivel, &Interface::LoadNivel},
  });
  return table;
}

namespace {

// The shop's messages, answered by tienda1 on this object.
constexpr std::string_view kTiendaOculta = "TiendaOculta";
constexpr std::string_view kRefrescaPuntos = "RefrescaPuntos";

// Tells a stored 0 from a missing key, so a need that ran down to 0 loads as 0 and not as its
// starting value.
int needFromStore(const qv::Store& store, std::string_view key, int fallback) {
  return store.has(key) ? store.getInt(key) : fallback;
}

// to_chars gives the shortest text that reads back as the same float and writes no terminator, so
// the string is cut at r.ptr.
std::string decimal(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace

// [SECTION] start

void Interface::awake() {
  wide_ = &engine().service<ClassWide>();
  shared_ = &wide_->Interface;
}

void Interface::start() {
  physics_ = engine().system<qv::PhysicsSystem>();
  heroine_ = qv::ObjectRef(find(Obj::Heroine));
  hearts_ = qv::ObjectRef(find(Obj::Hearts));
  if (Nombre) Nombre->text = engine().store().getString(keys::kNombre);
  Corriendo = 0;
  CargaEstados();
  if (qv::Camera* cam = qv::Camera::main(engine())) cam->setFieldOfView(kFieldOfView);
  // The place CamaraNormal returns the camera to. Setting it here moves nothing.
  PosCam = glm::vec3(-3.760941e-8f, 0.8f, 2.592596f);
  // The looks must be read before the style applies them, since it is handed this object to take
  // them from.
  readLooks();
  if (Estilo) Estilo->AplicaLooks(*this);
  invoke(Msg::MuestraBanner, 2.0);
  ColocaObjetos();
}

// A look with no key in the store keeps the value its field already holds.
void Interface::readLooks() {
  const qv::Store& store = engine().store();
  Pelo = needFromStore(store, keys::kPelo, Pelo);
  Ojos = needFromStore(store, keys::kOjos, Ojos);
  TipoPeloCorto = needFromStore(store, keys::kTipoPeloCorto, TipoPeloCorto);
  Fondo = needFromStore(store, keys::kFondo, Fondo);
}

// Sets the float and int of each need together. The store holds only ints, so a reload drops the
// fraction: 49.78 saved as 49 comes back as 49.0.
void Interface::CargaEstados() {
  const qv::Store& store = engine().store();
  Estado = needFromStore(store, keys::kEstado, kEstadoInicial);
  EstadoFlo = static_cast<float>(Estado);
  shared_->Suenio = needFromStore(store, keys::kSuenio, kSuenioInicial);
  SuenioF = static_cast<float>(shared_->Suenio);
  Comida = needFromStore(store, keys::kComida, kComidaInicial);
  ComidaF = static_cast<float>(Comida);
  if (tPuntos) tPuntos->text = std::to_string(store.getInt(keys::kPuntos));
}

// [SECTION] the frame

void Interface::update() {
  // The back key is tested ahead of the shop's pause, so that it can still close the shop.
  const qv::Input& in = engine().input();
  if (in.backPressed()) {
    backKey();
    return;
  }
  // An open shop stops everything below, the needs clock included.
  if (shared_->TiendaVisible) return;
  runOff();
  if (in.pointerHeld()) pointerHeld();
  if (in.pointerReleased()) pointerReleased();
  // Happens once. Repeating CargaEstados on later frames would throw away every change to the
  // needs not yet saved.
  if (!BotonesOk) {
    ActualizaBotones();
    CargaEstados();
    BotonesOk = true;
  }
  // TActuando holds the time a reaction began and doubles as a busy flag. It returns to 0 after
  // two seconds, which lets the next reaction or clock tick through.
  if (TActuando > 0 && now() - TActuando > 2.0f) TActuando = 0.0f;
  needsClock();
  // Set on every frame, so the buttons come back by themselves once the screenshot flag drops.
  if (qv::GameObject* c = CanvasBotones.get()) c->setActive(!wide_->ScreenCapture.takeHiResShot);
  closeUp();
}

void Interface::backKey() {
  if (shared_->TiendaVisible) {
    PulsaBotonTienda(false);
    return;
  }
  sendToAds(engine(), kMuestraCompleto);
  Salir();
}

void Interface::runOff() {
  qv::GameObject* h = Heroina.get();
  if (!h) return;
  // State 1 lasts a single frame, for the quarter turn and the run clip. State 2 then carries her
  // along her own forward axis at 2 units a second, so the turn has to come first.
  if (Corriendo == 1) {
    h->transform().rotate(glm::vec3(0.0f, -90.0f, 0.0f), qv::Space::Self);
    Corriendo = 2;
    h->send(IdleChanger::Msg::Corre);
  } else if (Corriendo == 2) {
    h->transform().translate(glm::vec3(0.0f, 0.0f, 2.0f * time().deltaTime), qv::Space::Self);
  }
}

void Interface::pointerHeld() {
  qv::Camera* cam = qv::Camera::main(engine());
  if (!cam || !physics_) return;
  qv::Ray ray = cam->screenPointToRay(engine().input().pointerPosition());
  qv::RaycastHit hit;
  if (!physics_->raycast(ray.origin, ray.direction, kRayLength, hit)) return;
  auto named = [&hit](std::string_view name) {
    return (hit.gameObject && hit.gameObject->name() == name) ||
           (hit.rigidbody && hit.rigidbody->gameObject().name() == name);
  };
  if (named(Obj::Companion)) {
    // If the hit brought no rigidbody, the name can only have matched hit.gameObject, so that
    // pointer is not null here.
    qv::Rigidbody* body = hit.rigidbody ? hit.rigidbody : hit.gameObject->get<qv::Rigidbody>();
    // Scaling the impulse by the frame time makes a steady hold push equally at any frame rate: 2
    // per frame at 0.02 s, 100 over a second.
    if (body) body->addForce(glm::vec3(0.0f, time().deltaTime * 100.0f, 0.0f), qv::ForceMode::Impulse);
  } else if (named(Obj::Body)) {
    stroke(hit.point);
  }
}

void Interface::stroke(const glm::vec3& hit) {
  float dt = time().deltaTime;
  TocaCuerpo = true;
  if (qv::GameObject* h = hearts_.get()) {
    glm::vec3 p = h->transform().position();
    // The hearts trail after the touched point, and the limit of 1 stops a long frame from
    // carrying them past it.
    h->transform().setPosition(p + (hit - p) * std::min(1.0f, dt));
    if (auto* e = h->get<qv::ParticleEmitter>()) e->setEmission(true);
  }
  EstadoFlo += dt * 0.2f;
  if (TActuando == 0.0f) sendToHeroine(FaceUpdate::Msg::Escucha);
  EstadoFlo = std::min(EstadoFlo, 100.0f);
  Estado = static_cast<int>(EstadoFlo);
  // The cut to int makes 99 cover 99.0 up to just under 100, about five seconds of stroking at 0.2
  // a second. reachTop then sets 100, so the reaction does not repeat until the mood has dropped
  // again.
  if (Estado == 99 && TActuando == 0.0f) reachTop();
  ComidaF = std::max(0.0f, ComidaF - dt * 0.2f);  // stroking makes her hungry
  Comida = static_cast<int>(ComidaF);
}

void Interface::reachTop() {
  // Stamped first, so that stroke stops sending the listening face and the resting face sent below
  // can stay for two seconds.
  TActuando = now();
  if (qv::AudioSource* s = ownSource(); s && Relax && s->isActiveAndEnabled()) s->playOneShot(Relax);
  sendToHeroine(FaceUpdate::Msg::Reposo);
  if (qv::GameObject* m = find(Obj::Micro)) m->send(MicroControl::Msg::PoseHabla);
  Estado = 100;
  EstadoFlo = 100.0f;
  ActualizaBotones();
}

void Interface::pointerReleased() {
  if (TocaCuerpo) {
    sendToHeroine(FaceUpdate::Msg::Reposo);
    TocaCuerpo = false;
  }
  qv::GameObject* h = hearts_.get();
  auto* e = h ? h->get<qv::ParticleEmitter>() : nullptr;
  // Emission is read before it is switched off, because it tells whether this hold stroked her. A
  // plain click leaves the sword alone.
  if (e && e->emissionEnabled()) CambiaEspada(false);
  if (e) e->setEmission(false);
  // Stroking changes mood and food without telling the buttons, so they catch up on release.
  ActualizaBotones();
}

void Interface::needsClock() {
  int seconds = time().wholeSecondsSinceLevelLoad();
  // The remainder stays 0 for a whole second of frames. The two-second stamp below lets only the
  // first of them tick, and the five-second limit skips second 0 after loading.
  if (seconds % kClockSeconds != 0 || time().timeSinceLevelLoad <= 5.0) return;
  if (!isController() || TActuando != 0.0f) return;
  log(gameObject().name());
  TActuando = now();
  ActualizaEstados();
}

void Interface::closeUp() {
  if (!BotonOjosPulsado) return;
  qv::Camera* cam = qv::Camera::main(engine());
  if (!cam) return;
  qv::Transform& t = cam->transform();
  glm::vec3 p = t.position();
  // Covers a share of the remaining height each frame, 16% at 0.02 s, so it slows as it nears the
  // face.
  p.y += (kFaceHeight - p.y) * std::min(1.0f, time().deltaTime * 8.0f);
  t.setPosition(p);
  // Only the height differs between the two points. Clearing the flag ends the easing and leaves
  // the camera free for other moves.
  if (glm::distance(p, glm::vec3(p.x, kFaceHeight, p.z)) < 1e-5f) BotonOjosPulsado = false;
}

// [SECTION] the needs

void Interface::ActualizaEstados() {
  ComidaF -= 0.22f;
  SuenioF -= 0.2f;
  // The mood does not fall while she is being stroked, though food and sleep still do.
  if (!TocaCuerpo) EstadoFlo -= 0.5f;
  log("Suenio: " + decimal(SuenioF));
  ComidaF = std::max(ComidaF, 0.0f);
  SuenioF = std::max(SuenioF, 0.0f);
  EstadoFlo = std::max(EstadoFlo, 0.0f);
  Comida = static_cast<int>(ComidaF);
  shared_->Suenio = static_cast<int>(SuenioF);
  Estado = static_cast<int>(EstadoFlo);
  // Without the sleep button the needs have still gone down, but no button, face or points text is
  // touched.
  if (!find(Obj::BtnSuenyo)) return;
  auto tell = [this](std::string_view button, int value) {
    // Buttons hear only of multiples of 5, 0 included: 46 is held back, and 45 is sent on each
    // tick for as long as the int stays there.
    if (value % 5 != 0) return;
    if (qv::GameObject* b = find(button)) b->send(controlboton::Msg::SetInfo, value);
  };
  tell(Obj::BtnComida, Comida);
  tell(Obj::BtnSuenyo, shared_->Suenio);
  tell(Obj::BtnEstado, Estado);
  if (EstadoFlo < 20.0f) sendToHeroine(FaceUpdate::Msg::Enfadada);
  if (tPuntos) tPuntos->text = std::to_string(engine().store().getInt(keys::kPuntos));
  if (TocaCuerpo) ActualizaBotones();
}

void Interface::ActualizaBotones() {
  // Objects under another name do not write to the buttons.
  if (!isController()) return;
  auto tell = [this](std::string_view button, int value) {
    if (qv::GameObject* b = find(button)) b->send(controlboton::Msg::SetInfo, value);
  };
  tell(Obj::BtnEstado, Estado);
  tell(Obj::BtnComida, Comida);
  tell(Obj::BtnSuenyo, shared_->Suenio);
}

// Points are not saved here, since this class only reads them.
void Interface::GuardaDatos() {
  qv::Store& store = engine().store();
  store.setInt(keys::kPelo, Pelo);
  store.setInt(keys::kOjos, Ojos);
  store.setInt(keys::kFondo, Fondo);
  store.setInt(keys::kTipoPeloCorto, TipoPeloCorto);
  store.setInt(keys::kEstado, Estado);
  store.setInt(keys::kSuenio, shared_->Suenio);
  store.setInt(keys::kComida, Comida);
  store.save();
}

// [SECTION] panels, camera, adverts, sounds

void Interface::showPanel(const qv::ObjectRef& panel, bool show) {
  qv::GameObject* p = panel.get();
  if (!p) return;
  // A panel with its own animation shows and hides itself; any other is simply switched on or off.
  if (auto* animated = p->get<AnimatedPanel>())
    show ? animated->Muestra() : animated->Oculta();
  else
    p->setActive(show);
}

void Interface::PulsaJuegos() {
  SuenaBeep();
  qv::GameObject* panel = JuegosVis.get();
  if (panel) showPanel(JuegosVis, !panel->activeSelf());
  // The adverts follow panelvis, flipped on each press, while the panel follows its own active
  // state. The old value says whether this press closes.
  bool closing = panelvis;
  panelvis = !panelvis;
  if (closing)
    MuestraBanner();
  else
    sendToAds(engine(), kOcultaTodos);
  // Comes after the request to hide all adverts, so that the hiding does not follow it, and only
  // when the panel really shows.
  if (panel && panel->activeInHierarchy()) sendToAds(engine(), kMuestraCompleto);
}

void Interface::PulsaBotonTienda(bool activa) {
  SuenaBeep();
  showPanel(TiendaVis, activa);
  // The shop (tienda1) sits on this object and answers both.
  gameObject().send(kTiendaOculta, !activa);
  // From here update returns early until the shop closes, and IdleChanger ignores taps on the
  // heroine.
  shared_->TiendaVisible = activa;
  if (activa) gameObject().send(kRefrescaPuntos);
  // Closing shows what the shop left, at once rather than at the next clock tick.
  if (!activa && tPuntos) tPuntos->text = std::to_string(engine().store().getInt("puntos"));
  if (qv::GameObject* o = PanelOscuro.get()) o->setActive(activa);
  CambiaEspada(false);
  if (activa)
    sendToAds(engine(), kOcultaTodos);
  else
    MuestraBanner();
  ColocaObjetos();
}

// Undoes the close-up in one step, with no easing.
void Interface::CamaraNormal() {
  qv::Camera* cam = qv::Camera::main(engine());
  if (!cam) return;
  cam->transform().setPosition(PosCam);
  cam->setFieldOfView(kFieldOfView);
}

void Interface::MuestraBanner() { sendToAds(engine(), kMuestraBanner); }

void Interface::SuenaBeep() {
  if (qv::AudioSource* s = ownSource(); s && Beep && s->isActiveAndEnabled()) s->playOneShot(Beep);
}

void Interface::RateApp() {
  // With no address in the settings the button does nothing.
  std::string url = engine().settings().get(menuini::kLinkRate);
  if (!url.empty()) engine().platform().openUrl(url);
}

void Interface::ColocaObjetos() {
  if (Estilo) Estilo->ColocaObjetos(*this);
}

void Interface::CambiaEspada(bool enmano) {
  if (Estilo) Estilo->CambiaEspada(*this, enmano);
}

qv::AudioSource* Interface::ownSource() const { return gameObject().get<qv::AudioSource>(); }

float Interface::now() const { return static_cast<float>(time().time); }

bool Interface::isController() const { return gameObject().name() == Obj::Controller; }

void Interface::sendToHeroine(std::string_view message) const {
  if (qv::GameObject* h = heroine_.get()) h->send(message);
}

// [SECTION] ways out

void Interface::leaveFor(std::string_view scene, bool fullScreenAd) {
  // Hiding comes before the full-screen request, and the needs are saved before the scene change
  // is asked for.
  sendToAds(engine(), kOcultaTodos);
  if (fullScreenAd) sendToAds(engine(), kMuestraCompleto);
  GuardaDatos();
  LoadNivel(std::string(scene));
}

void Interface::onApplicationQuit() {
  // Before start the fields still hold their defaults, not what the store has: nothing to keep yet.
  if (isController() && started()) GuardaDatos();
}

void Interface::Salir() {
  GuardaDatos();
  LoadNivel(std::string(scenes::kIntro));
}

void Interface::CargaNivel() { leaveFor(scenes::kLocomotion, false); }
void Interface::CargaNivelMemory() { leaveFor(scenes::kJuegoparejas, false); }
// This exit and the one for sleeping ask for a full-screen advert; the others only hide what is
// showing.
void Interface::CargaNivelMusical() { leaveFor(scenes::kMusical, true); }
void Interface::CargaNivelDuerme() { leaveFor(scenes::kHabitacion, true); }
void Interface::CargaNivelCome() { leaveFor(scenes::kCocina, false); }
void Interface::CargaNivelRealidad() { leaveFor(scenes::kRealidad, false); }
void Interface::CargaNivelJump() { leaveFor(scenes::kJumpgame, false); }
void Interface::CargaNivelConecta() { leaveFor(scenes::kConectatres, false); }

void Interface::LoadNivel(const std::string& nivel) {
  // When farewell returns false no routine starts. leaveFor and Salir have already saved by then.
  if (!LoadingRoutine::farewell(Loading, ownSource(), Adios)) return;
  startRoutine(CargaYa(nivel));
}

// The name is taken by value because the routine can outlive the reference LoadNivel was given.
qv::Routine Interface::CargaYa(std::string nivel) {
  return LoadingRoutine::CargaYa(engine(), Loading, std::move(nivel), Corriendo);
}

}  // namespace game
