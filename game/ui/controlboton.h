// A status button: shows a need as a percentage for a few seconds and as a level bar at all times, rings when
// it is low, pulses when it climbs back to 30.
#pragma once
#include <string_view>
#include <memory>

#include "engine/core/behaviour.h"

namespace qv {
class AudioClip;
class UiButton;
class UiImage;
class UiText;
}  // namespace qv

namespace game {

class controlboton : public qv::Behaviour {
 public:
  // The messages it answers.
  struct Msg {
    static constexpr std::string_view SetInfo = "SetInfo";
    static constexpr std::string_view BotonPulsado = "BotonPulsado";
  };

  static constexpr int kStartValue = 60;
  static constexpr int kRingBelow = 20;
  static constexpr int kClearAt = 30;
  static constexpr float kLabelSeconds = 4.0f;
  static constexpr float kPulseSeconds = 2.0f;

  // --- found at start ---
  qv::Ref<qv::UiText> InfoBtn;    // the label among the button's children
  qv::Ref<qv::UiButton> EsteBtn;  // the button itself
  // --- set in the scene ---
  qv::Ref<qv::UiImage> Aro;                     // the warning ring, hidden at start
  qv::Ref<qv::UiImage> Nivel;                   // the need's level beside the button, shown at all times
  std::shared_ptr<qv::AudioClip> SonidoVibra;   // played when the ring is cleared
  // --- state ---
  float TMuestra = 0.0f;  // when the label was last shown; -1 once hidden
  int InfoVal = kStartValue;
  float Vibrando = 0.0f;  // when the pulse began; 0 when not pulsing

  const qv::MessageTable& messages() const override;
  void start() override;
  void update() override;

  void SetInfo(int info);
  void BotonPulsado();

  bool labelShown() const;
  bool ringShown() const;

 private:
  void easeLabel();
  void setPulse(bool on);
  static void setShown(qv::GameObject* o, bool on);
};

}  // namespace game
