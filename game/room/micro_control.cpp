// The talk-back controller. One press runs this timeline (seconds from the press): 0 recording and quiet
// playback, the listening face; 0.2 the indicator; 3 full volume; 4 the indicator goes; after 4 the talking
// face; after 7 everything stops and the room's sounds come back; 8 the camera returns.
#include "game/room/micro_control.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/microphone.h"
#include "engine/core/engine.h"
#include "game/room/face_update.h"
#include "game/room/interface.h"

namespace game {

const qv::MessageTable& MicroControl::messages() const {
  static const auto table = qv::MessageTable::make<MicroControl>({
      {Msg::Graba, &MicroControl::Graba},
      {Msg::PoseHabla, &MicroControl::Hablando},  // others ask for the talking face by the routine's name
      {Msg::Hablando, &MicroControl::Hablando},
      {Msg::MuestraImagenGraba, &MicroControl::MuestraImagenGraba},
      {Msg::OcultaImagenGraba, &MicroControl::OcultaImagenGraba},
      {Msg::ZoomNormal, &MicroControl::ZoomNormal},
  });
  return table;
}

namespace {

// The talking face's waits: 2.0 s over sixteen faces.
constexpr double kTalkWaits[] = {0.1,  0.1,  0.1,  0.1,  0.1,         // five short
                                 0.15, 0.15, 0.15, 0.15,              // four long
                                 0.1,  0.1,  0.1,                     // three short
                                 0.15, 0.15, 0.15, 0.15};             // four long

}  // namespace

// [SECTION] life cycle

void MicroControl::awake() { shared_ = &engine().service<ClassWide>().MicroControl; }

void MicroControl::start() {
  if (qv::Microphone* mic = microphone())
    for (const std::string& name : mic->devices()) log("Name: " + name);
  aud = gameObject().get<qv::AudioSource>();
  showIndicator(false);
}

void MicroControl::update() {
  const float t = now() - shared_->Tiempo;
  qv::Microphone* mic = microphone();
  bool recording = mic && mic->isRecording(std::string(kDevice));
  if (recording && t > kTalkAfter && shared_->Tiempo > 0.0f && !bHablando) {
    Hablando();
    bHablando = true;
  }
  if (shared_->Tiempo == 0.0f) return;
  if (t > kLoudAfter && aud) aud->setVolume(1.0f);
  if (t > kStopAfter) stopTalkBack();
}

// Leaving the room mid talk-back: the microphone must not stay open in the next scene, and the next room must
// not find the start time of a talk-back whose room has gone (it would stop it at once and unmute the music).
void MicroControl::onDestroy() {
  if (!Grabando) return;
  if (qv::Microphone* mic = microphone()) mic->end(std::string(kDevice));
  shared_->Tiempo = 0.0f;
}

// [SECTION] one talk-back

void MicroControl::Graba() {
  if (Grabando) return;
  qv::AudioSource* music = sourceOn(Obj::Music);
  Musica = music && music->mute();
  invoke(Msg::MuestraImagenGraba, kShowIndicatorAt);
  invoke(Msg::OcultaImagenGraba, kHideIndicatorAt);
  invoke(Msg::ZoomNormal, kCameraBackAt);
  muteRoom();
  shared_->Tiempo = now();
  Grabando = true;
  sendToHeroine(FaceUpdate::Msg::Escucha);
  record();
  if (aud) aud->setVolume(kQuietVolume);
}

// The source plays the looping clip from its start while the microphone goes on filling it.
void MicroControl::record() {
  qv::Microphone* mic = microphone();
  auto clip = mic ? mic->start(std::string(kDevice), true, kRecordSeconds, kSampleRate) : nullptr;
  if (!clip || !aud) return;
  aud->setClip(clip);
  aud->play();
}

void MicroControl::stopTalkBack() {
  if (aud) aud->stop();
  if (qv::Microphone* mic = microphone()) mic->end(std::string(kDevice));
  Grabando = false;
  shared_->Tiempo = 0.0f;
  bHablando = false;
  sendToHeroine(FaceUpdate::Msg::Reposo);
  if (qv::AudioSource* music = sourceOn(Obj::Music)) music->setMute(Musica);
  if (qv::AudioSource* room = sourceOn(Obj::Room)) room->setMute(false);
}

void MicroControl::muteRoom() {
  if (qv::AudioSource* s = sourceOn(Obj::Music)) s->setMute(true);
  if (qv::AudioSource* s = sourceOn(Obj::Room)) s->setMute(true);
}

// [SECTION] the talking face, the indicator and the camera

qv::Routine MicroControl::PoseHabla() {
  for (double wait : kTalkWaits) {
    sendToHeroine(FaceUpdate::Msg::Siguiente);
    co_await qv::WaitSeconds{wait};
  }
  sendToHeroine(FaceUpdate::Msg::Reposo);
}

void MicroControl::Hablando() { startRoutine(PoseHabla()); }

void MicroControl::MuestraImagenGraba() {
  showIndicator(true);
  sendToHeroine(FaceUpdate::Msg::Escucha);
}

void MicroControl::OcultaImagenGraba() { showIndicator(false); }

void MicroControl::ZoomNormal() {
  if (qv::GameObject* room = find(Obj::Room)) room->send(Interface::Msg::CamaraNormal);
}

// [SECTION] helpers

void MicroControl::showIndicator(bool on) {
  if (qv::GameObject* img = GrabandoImg.get()) img->setActive(on);
}

void MicroControl::sendToHeroine(std::string_view message) const {
  if (qv::GameObject* her = find(Obj::Heroine)) her->send(message);
}

qv::AudioSource* MicroControl::sourceOn(std::string_view object) const {
  qv::GameObject* o = find(object);
  return o ? o->get<qv::AudioSource>() : nullptr;
}

qv::Microphone* MicroControl::microphone() const { return engine().system<qv::Microphone>(); }

float MicroControl::now() const { return static_cast<float>(time().time); }

}  // namespace game
