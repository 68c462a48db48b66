// The creature controller. Its frame: the chest lid, the first-frame step, the timers, the decay window with
// its meows, the jump, sleeping, then (where touches count) the held finger and its release.
#include "game/creature/bixoprincipal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_text.h"
#include "engine/web/web.h"
#include "game/chat/creature_upload.h"
#include "game/chat/cuerpochat.h"
#include "game/creature/creature_keys.h"
#include "game/creature/wall_clock.h"
#include "game/ui/controlboton.h"

namespace game {

const qv::MessageTable& bixoprincipal::messages() const {
  static const auto table = qv::MessageTable::make<bixoprincipal>({
      {Msg::Salta, &bixoprincipal::Salta},
      {Msg::AnimaSalta, &bixoprincipal::AnimaSalta},
      {Msg::AbreBocaCome, &bixoprincipal::AbreBocaCome},
      {Msg::Mastica, &bixoprincipal::Mastica},
      {Msg::RecibeMedicina, &bixoprincipal::RecibeMedicina},
      {Msg::BanioTotal, &bixoprincipal::BanioTotal},
      {Msg::RecibeMagia, &bixoprincipal::RecibeMagia},
      {Msg::GrabaEnNube, &bixoprincipal::GrabaEnNube},
  });
  return table;
}

namespace {

constexpr double kSecondsPerDay = 86400.0;

int stored(const qv::Store& store, std::string_view key, int fallback) {
  int v = store.has(key) ? store.getInt(key) : fallback;
  return std::clamp(v, 0, 100);  // a need outside 0..100 from an older or foreign writer
}

// The shown value of a need is its level truncated. Levels are sums of per-frame steps in single precision,
// which land a little below the whole number they should reach (five seconds of petting at 60 frames a
// second from 50 sum to 59.99985); a level within a thousandth of the next whole number counts as it.
constexpr float kWholeSlack = 1e-3f;
int whole(float level) { return static_cast<int>(level + kWholeSlack); }

// The catch-up levels for a gap of days away: mood, food, cleanliness, sleep (negative: unchanged).
struct Tier {
  // The rows below are filled in this field order: {20, 70, 50, -1} means cleanliness 20, mood 70,
  // food 50 and sleep unchanged.
  float suciedad, estado, comida, suenio;
};
// The rows stand for one, two, and three or more days away; applyCatchUp picks one with
// catchUpTier_ - 1.
constexpr Tier kTiers[] = {{20, 70, 50, -1}, {20, 50, 20, 30}, {10, 10, 20, 10}};

}  // namespace

// [SECTION] start

void bixoprincipal::awake() { wide_ = &engine().service<ClassWide>().bixoprincipal; }

bool bixoprincipal::named(std::string_view n) const { return gameObject().name() == n; }

// The order matters. The rest pose is taken before FijaAdn changes the scale, the genome is
// settled before it is shown, and CargaEstados runs before lifeClock, whose catch-up compares
// against the loaded needs.
void bixoprincipal::start() {
  physics_ = engine().system<qv::PhysicsSystem>();
  qv::Transform& t = transform();
  RotacionReposo = t.localRotation();
  PosicionInicio = t.position();
  EscalaAct = t.localScale();
  if (qv::GameObject* lidObj = Tapa.get()) RotacionTapa = lidObj->transform().localRotation();

  // At least one record, so ADN[0] exists even when NumBixos is zero or negative.
  ADN.assign(static_cast<size_t>(std::max(1, NumBixos)), MiAdn{});
  // Drawn from a stream of its own, seeded from the run's seed and the device: each installation is born with
  // a creature of its own, and a seeded run gets the same one whatever else in the scene draws first.
  uint32_t h = 2166136261u;  // FNV-1a of the device identifier
  for (unsigned char ch : engine().platform().deviceId()) h = (h ^ ch) * 16777619u;
  qv::Random genes(random().seed() * 2654435761u ^ h);
  ADN[0] = AsignaClases(genes);
  // Draw, read, write back: saving comes last, so what is kept is the record as LeeAdn leaves it
  // and not the bare draw.
  LeeAdn(engine().store(), ADN[0], true);
  // The genome drawn at birth is kept, so every scene and the upload show the same creature.
  GuardaAdnNuevo(engine().store(), ADN[0]);
  FijaAdn(0);

  Durmiendo = false;
  // Cleared before the bedroom sets "Duerme", because that flag is among the ones cleared.
  LimpiaPosturas();
  if (named(Obj::Bedroom)) {
    Durmiendo = true;
    setFlag("Duerme", true);
  }
  CargaEstados();
  lifeClock();
}

// Works out the age in whole days and compares it with the day stored at the last start to choose
// the catch-up tier. Storing today's day at the end makes a second start on the same day see a gap
// of 0.
void bixoprincipal::lifeClock() {
  qv::Store& store = engine().store();
  double s = wallSeconds(engine());
  int32_t birth = store.getInt(keys::kNacimientoCriatura);
  // Rounding down instead of truncating makes a birth half a day in the future come out as -1,
  // which the range check catches, and not as day 0.
  float days = std::floor(static_cast<float>(s - static_cast<double>(birth)) / static_cast<float>(kSecondsPerDay));
  // Converting a non-finite or huge float to int is undefined, so such ages become -1 and go
  // through the reset below.
  int dias = std::isfinite(days) && std::abs(days) < 1e9f ? static_cast<int>(days) : -1;
  wide_->DiasVida = dias;
  // An impossible age starts a new life. The stored day is zeroed as well, so the gap computed
  // below is 0 and the newborn gets no days-away levels.
  if (dias < 0 || dias > 1000) {
    wide_->DiasVida = 0;
    store.setInt(keys::kDiasVida, 0);
    // Born now. A clock past 2038 (or before 1970) is held inside the key's 32 bits instead of wrapping.
    double clamped = std::clamp(s, 0.0, static_cast<double>(std::numeric_limits<int32_t>::max()));
    store.setInt(keys::kNacimientoCriatura, static_cast<int32_t>(clamped));
  }
  if (DiasVidaInfo) DiasVidaInfo->text = "Day " + std::to_string(wide_->DiasVida);
  // Must read the stored day before it is overwritten below. Stored day 4 and today 6 give a gap
  // of 2 and so tier 2; a negative gap gives tier 0.
  int gap = wide_->DiasVida - store.getInt(keys::kDiasVida);
  catchUpTier_ = gap > 2 ? 3 : gap > 1 ? 2 : gap > 0 ? 1 : 0;
  applyCatchUp();
  store.setInt(keys::kDiasVida, wide_->DiasVida);
}

// The days-away levels. They bring a need down to the tier's level, never up past what was stored: a creature
// left hungry is not found fuller after days away.
void bixoprincipal::applyCatchUp() {
  // Only the float levels are lowered, and the limits come from the whole values, so CargaEstados
  // has to run first. In tier 1, stored food of 80 drops to 50, while 30 stays 30.
  if (catchUpTier_ == 0) return;
  const Tier& t = kTiers[catchUpTier_ - 1];
  SuciedadF = std::min(t.suciedad, static_cast<float>(Suciedad));
  EstadoFlo = std::min(t.estado, static_cast<float>(Estado));
  ComidaF = std::min(t.comida, static_cast<float>(Comida));
  if (t.suenio >= 0) SuenioF = std::min(t.suenio, static_cast<float>(wide_->Suenio));
}

// Replaces the needs in memory with the stored ones, or with the starting values where a key is
// absent. Sleep and sickness go to the values shared by all creature objects. PonSucio comes last
// because it reads the cleanliness and sickness just loaded.
void bixoprincipal::CargaEstados() {
  const qv::Store& store = engine().store();
  Estado = stored(store, keys::kCriaturaEstado, kEstadoInicial);
  EstadoFlo = static_cast<float>(Estado);
  wide_->Suenio = stored(store, keys::kCriaturaSuenio, kSuenioInicial);
  Suciedad = stored(store, keys::kSuciedad, kSuciedadInicial);
  Comida = stored(store, keys::kCriaturaComida, kComidaInicial);
  wide_->Enfermo = stored(store, keys::kEnfermo, 0);
  ComidaF = static_cast<float>(Comida);
  SuenioF = static_cast<float>(wide_->Suenio);
  SuciedadF = static_cast<float>(Suciedad);
  PonSucio();
}

// Starts from EscalaAct, which start takes from the scene, and widens x by Aspecto percent: 110 on
// a width of 2 gives 2.2. The result is kept in EscalaAct because touchReleased restores that
// scale. An index outside ADN is clamped to its nearest end.
void bixoprincipal::FijaAdn(int c) {
  const MiAdn& adn = ADN[static_cast<size_t>(std::clamp(c, 0, static_cast<int>(ADN.size()) - 1))];
  qv::Transform& t = transform();
  t.setLocalScale(EscalaAct);
  if (Meshgato) {
    if (!Aspectos.empty()) Meshgato->setSharedMesh(Aspectos[IndiceEn(adn.Forma, Aspectos.size())]);
    if (Meshgato->materialCount() > 0) {
      const auto& skin = Meshgato->sharedMaterial(0);
      if (!Pieles.empty()) skin->setMainTexture(Pieles[IndiceEn(adn.Piel, Pieles.size())]);
      skin->setColor(qv::Color(adn.ColorPiel.r, adn.ColorPiel.g, adn.ColorPiel.b, adn.ColorPiel.a));
    }
  }
  glm::vec3 s = t.localScale();
  s.x *= static_cast<float>(adn.Aspecto) / 100.0f;
  t.setLocalScale(s);
  EscalaAct = s;
}

// [SECTION] the frame

void bixoprincipal::update() {
  float dt = time().deltaTime;
  lid();
  // Runs on the first frame only. CargaEstados sets the levels back to the stored ones, so the
  // catch-up must be applied again after it; catchUpTier_ still holds the tier lifeClock chose.
  if (!BotonesOk) {
    ActualizaBotones();
    CargaEstados();
    applyCatchUp();
    BotonesOk = true;
  }
  // Both timers stop at exactly 0, which the comparisons with 0.0f here and in pet depend on.
  TActuando = std::max(0.0f, TActuando - dt);
  TRonroneo = std::max(0.0f, TRonroneo - dt);
  // The needs decay only during seconds divisible by ten, so an undisturbed window costs about 0.2
  // food. An act in progress suspends the decay.
  if (named(Obj::Room) && time().wholeSecondsSinceLevelLoad() % 10 == 0 && time().timeSinceLevelLoad > 5.0 &&
      TActuando == 0.0f) {
    ActualizaEstados();
    // Drawn on each frame of the window. A meow starts an act of two seconds, longer than the
    // window, so there is at most one meow in each.
    if (random().range(0, 20) == 0) {
      setPitch(random().range(0.9f, 1.1f));
      play(Miau);
      ActuaGato();
    }
  }
  jump();
  // Sleep refills at 0.2 a second, 500 seconds from empty to full. The return also keeps touches
  // from reaching a sleeping creature.
  if (Durmiendo) {
    SuenioF = std::min(100.0f, SuenioF + 0.2f * dt);
    wide_->Suenio = whole(SuenioF);
    if (InfoSuenio) InfoSuenio->text = std::to_string(wide_->Suenio);
    return;
  }
  if (named(Obj::Bath) || named(Obj::Kitchen)) return;
  const qv::Input& in = engine().input();
  if (in.pointerHeld()) touchHeld();
  if (in.pointerReleased()) touchReleased();
}

// Opening turns the lid backwards, from 0 through 359 down to 300. At 30 degrees a second that
// takes two seconds.
void bixoprincipal::lid() {
  if (!AbriendoBaul) return;
  qv::GameObject* lidObj = Tapa.get();
  if (!lidObj) return;
  float x = std::fmod(lidObj->transform().localEulerAngles().x + 360.0f, 360.0f);
  // A lid at exactly 0 (resting closed) opens too; past 300 it keeps turning until it reaches 300.
  if (x > 300.0f || x < 1e-3f)
    lidObj->transform().rotate(glm::vec3(-30.0f * time().deltaTime, 0.0f, 0.0f), qv::Space::Self);
  else
    AbriendoBaul = false;
}

void bixoprincipal::jump() {
  qv::Transform& t = transform();
  float dt = time().deltaTime;
  glm::vec3 p = t.position();
  // The local p is updated along with the transform, so the frame that passes AlturaSalto already
  // begins the fall. At speed 10 and 60 frames a second the peak can overshoot by up to about
  // 0.17.
  if (Saltando == 1) {
    p.y += VelocidadSalto * dt;
    t.setPosition(p);
    if (p.y > AlturaSalto) Saltando = 2;
  }
  if (Saltando == 2) {
    if (p.y > PosicionInicio.y) {
      p.y -= VelocidadSalto * dt;
      t.setPosition(p);
    }
    // Landing at or below the start: a fall that ends exactly on it would otherwise never land.
    if (p.y <= PosicionInicio.y) {
      // Restoring the whole start position removes the last step's overshoot, so jumps do not sink
      // the creature little by little.
      t.setPosition(PosicionInicio);
      Saltando = 0;
      play(RuidoAterriza);
    }
  }
}

// [SECTION] the needs

void bixoprincipal::ActualizaEstados() {
  if (!named(Obj::Room)) return;
  float dt = time().deltaTime;
  SuenioF = std::max(0.0f, SuenioF - 0.05f * dt);
  SuciedadF = std::max(0.0f, SuciedadF - 0.1f * dt);
  ComidaF = std::max(0.0f, ComidaF - 0.2f * dt);
  EstadoFlo = std::max(0.0f, EstadoFlo - 0.05f * dt);
  Comida = whole(ComidaF);
  wide_->Suenio = whole(SuenioF);
  Suciedad = whole(SuciedadF);
  // Buttons are told only at multiples of ten, and again on each frame the value rests there: food
  // at 50 is sent, at 49 it is not.
  if (Comida % 10 == 0) tell(Obj::BtnComida, Comida);
  if (Suciedad % 10 == 0) tell(Obj::BtnBanyo, Suciedad);
  if (wide_->Suenio % 10 == 0) tell(Obj::BtnSuenyo, wide_->Suenio);
  PonSucio();
}

// Cleanliness is this creature's own value and is sent whatever BotonesCompartidos says; the flag
// governs the other three. A scene without the button is simply skipped.
void bixoprincipal::tell(std::string_view button, int value) {
  bool own = button == Obj::BtnBanyo;
  if (!own && !BotonesCompartidos) return;
  if (qv::GameObject* b = find(button)) b->send(controlboton::Msg::SetInfo, value, qv::Receiver::Optional);
}

void bixoprincipal::ActualizaBotones() {
  if (!named(Obj::Room)) return;
  tell(Obj::BtnEstado, Estado);
  tell(Obj::BtnComida, Comida);
  tell(Obj::BtnBanyo, Suciedad);
  tell(Obj::BtnSuenyo, wide_->Suenio);
}

// Needs the body's second material. Sickness is checked first because its texture covers both
// clean and dirty.
void bixoprincipal::PonSucio() {
  if (!Meshgato || Meshgato->materialCount() < 2) return;
  const auto& m = Meshgato->sharedMaterial(1);
  if (sick()) {
    m->setMainTexture(textEnfermo);
    return;
  }
  // Exactly 30 still counts as clean; 29 is dirty.
  const auto& want = Suciedad >= 30 ? textLimpio : textSucio;
  if (m->mainTexture() != want) m->setMainTexture(want);
}

// One dose cures, since being sick means exactly 100 and the dose brings that to 50. It is stored
// at once so that a later CargaEstados does not bring the old sickness back.
void bixoprincipal::RecibeMedicina() {
  wide_->Enfermo = std::max(0, wide_->Enfermo - 50);
  engine().store().setInt(keys::kEnfermo, wide_->Enfermo);
  PonSucio();
  play(RuidoSalta);
}

void bixoprincipal::BanioTotal() {
  qv::Store& store = engine().store();
  store.setInt(keys::kSuciedad, 100);
  Suciedad = 100;
  SuciedadF = 100.0f;
  // A bath costs 1 point of sickness plus 1 for each unit genesOutOfRange returns: 97 with a
  // return of 2 reaches 100. The cap matters because sick() tests for equality, so a higher value
  // would not count as sick.
  wide_->Enfermo = std::min(100, wide_->Enfermo + 1 + ADN[static_cast<size_t>(Bixoactual)].genesOutOfRange());
  store.setInt(keys::kEnfermo, wide_->Enfermo);
  // The bath that brings the creature to full sickness, or finds it there already, also sets the
  // mood to 10.
  if (wide_->Enfermo == kSano) {
    EstadoFlo = 10.0f;
    Estado = 10;
  }
  PonSucio();
  tell(Obj::BtnBanyo, Suciedad);
  if (Burbujas) Burbujas->emit(24);
  store.save();
}

// The float levels and the whole values are set together, since the next decay or touch recomputes
// whole values from the levels. Sickness is left alone, so a sick creature stays sick with its
// needs full.
void bixoprincipal::RecibeMagia() {
  SuciedadF = EstadoFlo = ComidaF = SuenioF = 100.0f;
  Estado = Comida = Suciedad = wide_->Suenio = 100;
  ActualizaBotones();
  PonSucio();
}

// [SECTION] touches

void bixoprincipal::touchHeld() {
  qv::Camera* cam = qv::Camera::main(engine());
  if (!cam || !physics_) return;
  glm::vec2 pointer = engine().input().pointerPosition();
  qv::Ray ray = cam->screenPointToRay(pointer);
  qv::RaycastHit hit;
  if (!physics_->raycast(ray.origin, ray.direction, kRayLength, hit)) return;
  // Refreshed here because pet may send these values to the buttons in the same frame.
  Comida = whole(ComidaF);
  wide_->Suenio = whole(SuenioF);
  Suciedad = whole(SuciedadF);
  // A hit may name only a rigidbody; its object then stands in for the one touched.
  qv::GameObject* o = hit.gameObject ? hit.gameObject : (hit.rigidbody ? &hit.rigidbody->gameObject() : nullptr);
  if (o && o->name() == Obj::Room) {
    pet();
    return;
  }
  glm::ivec2 screen = engine().input().screenSize();
  // A pointer whose y lies past four fifths of the screen height does not turn the creature: on a
  // screen 1000 high, anything over 800.
  if (pointer.y > static_cast<float>(4 * screen.y / 5)) return;
  // Turn about the vertical to face the point under the finger.
  glm::vec3 target = hit.point;
  // Taking the creature's own height keeps the target level with it, so it turns without tilting.
  target.y = transform().position().y;
  transform().lookAt(target);
}

// Runs on each frame the finger rests on the creature, so the gains and losses are scaled by the
// frame time, while the random draw is made anew each frame until "Panza" is set.
void bixoprincipal::pet() {
  float dt = time().deltaTime;
  bool panza = anim && anim->getBool("Panza");
  if (panza && TRonroneo == 0.0f) {
    play(Ronron);
    TRonroneo = 3.0f;
  }
  if (!panza && random().range(0, 300) == 0) {
    setFlag("Panza", true);
    // These three seconds keep ActuaGato from clearing "Panza" straight away, and hold off the
    // room's decay and meows as well.
    TActuando = 3.0f;
  } else if (!panza) {
    ActuaGato();
  }
  if (!sick()) {
    EstadoFlo += 2.0f * dt;
    particles(true);
  }
  EstadoFlo = std::min(EstadoFlo, 100.0f);
  Estado = whole(EstadoFlo);
  // Petting dirties the creature at 1.1 a second, sick or not, while only a healthy one gains
  // mood.
  SuciedadF = std::max(0.0f, SuciedadF - 1.1f * dt);
  if (Estado % 2 == 0 && find(Obj::BtnEstado)) {
    engine().store().setInt(keys::kCriaturaEstado, Estado);
    ActualizaBotones();
    // At 2 points a second the mood would show 90 for about half a second of frames, and each
    // would start the jump again. Moving straight on to 91 lets it fire once.
    if (Estado == 90 && !sick()) {
      Saltando = 1;  // a jump for joy, without the jump sound
      EstadoFlo = 91.0f;
      Estado = 91;
    }
  }
  // One touch sound for each press; touchReleased clears the flag.
  if (!SonidoTocado) {
    play(RuidoToca);
    SonidoTocado = true;
  }
}

// A release over the chest opens or closes it. Whatever was hit, the creature then goes back to
// its rest pose, scale and quiet state.
void bixoprincipal::touchReleased() {
  qv::Camera* cam = qv::Camera::main(engine());
  if (cam && physics_) {
    qv::Ray ray = cam->screenPointToRay(engine().input().pointerPosition());
    qv::RaycastHit hit;
    qv::GameObject* lidObj = Tapa.get();
    if (physics_->raycast(ray.origin, ray.direction, kRayLength, hit) && hit.gameObject &&
        hit.gameObject->name() == Obj::Baul && lidObj) {
      float x = std::fmod(lidObj->transform().localEulerAngles().x + 360.0f, 360.0f);
      // The same test as in lid(): at 0 or past 300 the lid is closed or still opening, so a
      // second tap meanwhile changes nothing and stays silent. At any other angle it snaps shut.
      if (x > 300.0f || x < 1e-3f) {
        if (!AbriendoBaul) play(Ruidoabre);
        AbriendoBaul = true;
      } else {
        lidObj->transform().setLocalRotation(RotacionTapa);
        play(Ruidocierra);
        AbriendoBaul = false;
      }
    }
  }
  if (!named(Obj::Camera)) transform().setLocalRotation(RotacionReposo);
  transform().setLocalScale(EscalaAct);
  SonidoTocado = false;
  LimpiaPosturas();
  particles(false);
}

// [SECTION] acts, jumps, sounds

void bixoprincipal::ActuaGato() {
  // An act in progress is never cut short, which lets pet call this on every frame.
  if (TActuando > 0.0f) return;
  TActuando = 2.0f;
  LimpiaPosturas();
  // Results below 6 pick one of the first six states in kEstados; anything else climbs through the
  // "Trepa" flag.
  int act = random().range(0, 7);
  if (act < 6)
    crossFade(kEstados[static_cast<size_t>(act)], 0.2f);
  else
    setFlag("Trepa", true);
}

void bixoprincipal::LimpiaPosturas() {
  for (std::string_view f : kPosturas) setFlag(f, false);
}

// A call in mid-air sends the creature up again from its current height. The jump for joy in pet
// sets Saltando itself and so does not pass through here.
void bixoprincipal::Salta() {
  if (named(Obj::Kitchen) || sick()) return;
  Saltando = 1;
  play(RuidoSalta);
}

// Plays the pose only; Saltando is untouched, so the creature does not leave the ground.
void bixoprincipal::AnimaSalta() {
  LimpiaPosturas();
  crossFade("A_jump_idle", 0.1f);
}

void bixoprincipal::AbreBocaCome() {
  LimpiaPosturas();
  crossFade("Tumbadito", 0.2f);
}

void bixoprincipal::Mastica() {
  crossFade("A_eat", 0.05f);
  // The pitch belongs to the source, not to the clip, so it is set before the sound starts.
  setPitch(1.5f);
  play(RuidoMastica);
}

void bixoprincipal::play(const std::shared_ptr<qv::AudioClip>& clip) {
  auto* s = gameObject().get<qv::AudioSource>();
  if (s && clip) s->playOneShot(clip);
}

void bixoprincipal::setPitch(float pitch) {
  if (auto* s = gameObject().get<qv::AudioSource>()) s->setPitch(pitch);
}

// States the animator lacks are skipped, as setFlag does with parameters, so models with fewer
// animations still work.
void bixoprincipal::crossFade(std::string_view state, float duration) {
  if (anim && anim->hasState(qv::Animator::kAnyLayer, state)) anim->crossFade(state, duration);
}

void bixoprincipal::setFlag(std::string_view flag, bool on) {
  if (anim && anim->hasParameter(flag)) anim->setBool(flag, on);
}

void bixoprincipal::particles(bool on) {
  if (qv::GameObject* p = find(Obj::Particulas))
    if (auto* e = p->get<qv::ParticleEmitter>()) e->setEmission(on);
}

// [SECTION] the upload

void bixoprincipal::GrabaEnNube() {
  qv::Store& store = engine().store();
  // Stored before the upload starts, because the upload builds its record from the store.
  store.setInt(keys::kCriaturaEstado, Estado);
  store.setInt(keys::kCriaturaSuenio, wide_->Suenio);
  store.setInt(keys::kSuciedad, Suciedad);
  store.setInt(keys::kCriaturaComida, Comida);
  store.setInt(keys::kEnfermo, wide_->Enfermo);
  SubN();
}

void bixoprincipal::SubN() { startRoutine(upload()); }

qv::Routine bixoprincipal::upload() {
  qv::Web* web = engine().system<qv::Web>();
  if (!web) co_return;
  CreatureUpload u = CreatureUpload::fromStore(engine().store(), engine().platform().deviceId());
  // The live needs replace the stored ones, so a direct call to SubN, which stores nothing first,
  // still sends current values.
  u.estado = Estado;
  u.suenio = wide_->Suenio;
  u.suciedad = Suciedad;
  u.comida = Comida;
  std::string url = u.url(engine().settings().get("server", cuerpochat::kDefaultServer));
  log(url);
  // The routine pauses here while frames go on. An empty reply is taken as failure.
  std::string reply = co_await web->get(url);
  log("Resultado de la consulta web: " + reply);
  ResultadoNube = reply.empty() ? -1 : 1;
  std::string said = reply.empty() ? "Could not reach the cloud" : "Saved to the cloud";
  if (NubeAviso) NubeAviso->text = said;
  co_await qv::WaitSeconds{0.5f};
  co_await qv::WaitSeconds{2.5f};
  // Three seconds later the label is cleared only if it still shows this message, so a newer text
  // is not wiped.
  if (NubeAviso && NubeAviso->text == said) NubeAviso->text.clear();
}

}  // namespace game
