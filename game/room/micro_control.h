// The talk-back: records the microphone into a looping clip, plays it back on its own source (quietly at first,
// at full volume from the third second), shows the recording indicator, moves her face as if talking and
// restores the room's sounds after seven seconds; the camera comes back from its close-up at eight.
#pragma once
#include <string_view>

#include "engine/core/behaviour.h"
#include "game/state/class_wide.h"

namespace qv {
class AudioSource;
class Microphone;
}  // namespace qv

namespace game {

class MicroControl : public qv::Behaviour {
 public:
  // The messages it answers.
  struct Msg {
    static constexpr std::string_view Graba = "Graba";
    static constexpr std::string_view PoseHabla = "PoseHabla";
    static constexpr std::string_view Hablando = "Hablando";
    static constexpr std::string_view MuestraImagenGraba = "MuestraImagenGraba";
    static constexpr std::string_view OcultaImagenGraba = "OcultaImagenGraba";
    static constexpr std::string_view ZoomNormal = "ZoomNormal";
  };
  // The objects it looks up by name.
  struct Obj {
    static constexpr std::string_view Room = "Interface";
    static constexpr std::string_view Heroine = "nirelle";
    static constexpr std::string_view Music = "MusicaFondo";
  };

  static constexpr std::string_view kDevice = "Built-in Microphone";
  static constexpr int kRecordSeconds = 5;
  static constexpr int kSampleRate = 44100;
  static constexpr float kQuietVolume = 0.05f;
  static constexpr float kLoudAfter = 3.0f;
  static constexpr float kTalkAfter = 4.0f;
  static constexpr float kStopAfter = 7.0f;
  static constexpr double kShowIndicatorAt = 0.2;
  static constexpr double kHideIndicatorAt = 4.0;
  static constexpr double kCameraBackAt = 8.0;

  // --- set in the scene ---
  qv::ObjectRef GrabandoImg;  // the recording indicator, hidden at start

  // --- state ---
  bool Grabando = false;   // a recording is under way: another press is ignored
  qv::AudioSource* aud = nullptr;
  bool bHablando = false;  // the talking face has been started for this recording
  bool Musica = false;     // the background music was muted when the recording began

  const qv::MessageTable& messages() const override;
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  // Class-wide: when the current recording began; 0 when none.
  float Tiempo() const { return shared_->Tiempo; }

  void Graba();
  // The talking face: sixteen faces in two seconds, then the resting face. Run it on this object.
  qv::Routine PoseHabla();
  void Hablando();
  void MuestraImagenGraba();
  void OcultaImagenGraba();
  void ZoomNormal();

 private:
  void stopTalkBack();
  void muteRoom();
  void record();
  void sendToHeroine(std::string_view message) const;
  qv::AudioSource* sourceOn(std::string_view object) const;
  qv::Microphone* microphone() const;
  void showIndicator(bool on);
  float now() const;

  ClassWide::MicroControlFields* shared_ = nullptr;
};

}  // namespace game
