// The face controller. Every expression but the resting face shows at full weight and fades at `delayWeight`;
// eating freezes the weight for two seconds while the chewing routine moves the mouth.
#include "game/room/face_update.h"

#include <algorithm>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

namespace game {

const qv::MessageTable& FaceUpdate::messages() const {
  static const auto table = qv::MessageTable::make<FaceUpdate>({
      {Msg::Enfadada, &FaceUpdate::Enfadada},
      {Msg::Escucha, &FaceUpdate::Escucha},
      {Msg::Reposo, &FaceUpdate::Reposo},
      {Msg::Siguiente, &FaceUpdate::Siguiente},
      {Msg::AbreBocaCome, &FaceUpdate::AbreBocaCome},
      {Msg::Mastica, &FaceUpdate::Mastica},
      {Msg::Salta, &FaceUpdate::Salta},
      {Msg::ChangeFace, &FaceUpdate::ChangeFace},            // text: a face state's name
      {Msg::OnCallChangeFace, &FaceUpdate::OnCallChangeFace},  // text: a face clip's name, from animation events
      {Msg::NewEvent, &FaceUpdate::NewEvent},                // int, forwarded to the dance floor
      {Msg::onSacaBola, &FaceUpdate::onSacaBola},            // int, forwarded to the dance floor
  });
  return table;
}

namespace {

// The chewing routine's faces, each faded into over a fifth of its length and held for 0.2 s.
constexpr int kChewing[] = {FaceUpdate::kChew, FaceUpdate::kRest, FaceUpdate::kChew,     FaceUpdate::kRest,
                            FaceUpdate::kChew, FaceUpdate::kRest, FaceUpdate::kChewOpen, FaceUpdate::kRest};
constexpr float kChewFade = 0.2f;
constexpr double kChewStep = 0.2;
constexpr float kListenFade = 0.3f;
constexpr float kJumpFade = 0.2f;

}  // namespace

// [SECTION] life cycle

void FaceUpdate::awake() { shared_ = &engine().service<ClassWide>().FaceUpdate; }

void FaceUpdate::start() {
  anim = gameObject().get<qv::Animator>();
  shared_->cual = 0;
}

void FaceUpdate::update() {
  if (comiendo == 0.0f) {
    current *= 1.0f - std::min(1.0f, delayWeight * time().deltaTime);
    setFaceWeight(current);
  } else if (now() - comiendo > kEatingSeconds) {
    comiendo = 0.0f;
    setFaceWeight(current);
  }
}

// [SECTION] expressions

void FaceUpdate::Enfadada() {
  showFace(kAngry);
  current = 1.0f;
  shared_->cual = 0;
}

void FaceUpdate::Escucha() {
  setFaceWeight(1.0f);
  current = 1.0f;
  if (anim) anim->crossFade(kListening, kListenFade, kFaceLayer);
}

void FaceUpdate::Reposo() {
  showFace(kRest);
  current = kRestWeight;
}

void FaceUpdate::Siguiente() {
  int n = static_cast<int>(animations.size());
  int shown = shared_->cual;
  shared_->cual = n > 0 ? (shown + 1) % n : 0;
  showFace(shown);
  current = 1.0f;
}

void FaceUpdate::ChangeFace(const std::string& str) {
  current = 1.0f;
  if (anim) anim->crossFade(str, 0.0f, kFaceLayer);
}

void FaceUpdate::OnCallChangeFace(const std::string& str) {
  bool known = std::any_of(animations.begin(), animations.end(), [&str](const auto& c) { return c && c->name() == str; });
  if (known) ChangeFace(str);
}

// [SECTION] eating and jumping

void FaceUpdate::AbreBocaCome() {
  setFaceWeight(1.0f);
  showFace(kEat);
  current = 1.0f;
}

void FaceUpdate::Mastica() {
  chewingNoise(true);
  startRoutine(Masticando());
  comiendo = now();
}

qv::Routine FaceUpdate::Masticando() {
  setFaceWeight(1.0f);
  for (int face : kChewing) {
    crossFadeFace(face, kChewFade);
    co_await qv::WaitSeconds{kChewStep};
  }
  chewingNoise(false);
}

void FaceUpdate::Salta() {
  comiendo = 0.0f;
  if (!anim) return;
  anim->setLayerWeight(0, 1.0f);
  anim->crossFade(kJump, kJumpFade);
}

// [SECTION] the dance floor's events

// Answered by the dance floor once it is built; until then nobody need answer.
constexpr std::string_view kRecibeEvento = "RecibeEvento";

void FaceUpdate::NewEvent(int n) {
  if (qv::GameObject* floor = find(Obj::DanceFloor)) floor->send(kRecibeEvento, n, qv::Receiver::Optional);
}

void FaceUpdate::onSacaBola(int n) { NewEvent(n); }

// [SECTION] helpers

void FaceUpdate::showFace(int index) { crossFadeFace(index, 0.0f); }

void FaceUpdate::crossFadeFace(int index, float normalised) {
  if (!anim || index < 0 || index >= static_cast<int>(animations.size()) || !animations[index]) return;
  anim->crossFade(animations[static_cast<size_t>(index)]->name(), normalised, kFaceLayer);
}

void FaceUpdate::setFaceWeight(float weight) {
  if (anim && anim->layerCount() > kFaceLayer) anim->setLayerWeight(kFaceLayer, weight);
}

void FaceUpdate::chewingNoise(bool on) const {
  if (qv::GameObject* noise = find(Obj::ChewingNoise))
    if (auto* s = noise->get<qv::AudioSource>()) s->setMute(!on);
}

float FaceUpdate::now() const { return static_cast<float>(time().time); }

}  // namespace game
