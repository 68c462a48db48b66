// The heroine's body: the greeting at start, an idle phrase with the talking face every 12 s, the pose chain,
// the animation button's motions, running off, the happy pose and the reaction to a tap on her.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "game/state/class_wide.h"

namespace qv {
class AnimationClip;
class Animator;
class AudioClip;
class AudioSource;
}  // namespace qv

namespace game {

class IdleChanger : public qv::Behaviour {
 public:
  // The messages it answers.
  struct Msg {
    static constexpr std::string_view SiguientePose = "SiguientePose";
    static constexpr std::string_view SiguienteAnimacion = "SiguienteAnimacion";
    static constexpr std::string_view Corre = "Corre";
    static constexpr std::string_view PonFeliz = "PonFeliz";
    static constexpr std::string_view ReseteaTiempo = "ReseteaTiempo";
  };
  // The objects it looks up by name.
  struct Obj {
    static constexpr std::string_view Heroine = "nirelle";
    static constexpr std::string_view Figure = "chicacompleta";
    static constexpr std::string_view Micro = "microgameobject";
  };

  static constexpr float kIdleSeconds = 12.0f;
  static constexpr float kRayLength = 20.0f;
  static constexpr std::string_view kGreeting = "WAIT03";
  static constexpr std::string_view kIdle = "WAIT00";
  static constexpr std::string_view kIdleLookAround = "WAIT01";
  static constexpr std::string_view kHappy = "WAIT02";
  static constexpr std::string_view kRun = "RUN00_F";

  // --- set in the scene ---
  std::shared_ptr<qv::AudioClip> Beep;                 // click of the animation button
  std::shared_ptr<qv::AudioClip> Hola;                 // the greeting
  std::vector<std::shared_ptr<qv::AudioClip>> Frases;  // idle phrases; the first and the last are never picked
  // Motions for the animation button, each named after the base-layer state that plays it.
  std::vector<std::shared_ptr<const qv::AnimationClip>> animations;
  // While either of the first two is open, taps do not reach her. With none, the idle timer does not run.
  std::vector<qv::ObjectRef> Paneles;

  // --- state ---
  qv::Animator* anim = nullptr;
  std::string currentState;   // the base layer's state seen now
  std::string previousState;  // remembered when "Next" or "Back" was last set or cleared
  int IdxAnim = 1;            // next entry of `animations`
  float tiempo = 0.0f;        // the last idle action or reset (seconds since app start)
  bool Pulsado = false;       // a tap on the 3D view is being held

  const qv::MessageTable& messages() const override;
  void awake() override;
  void start() override;
  void update() override;

  void SiguientePose();
  void SiguienteAnimacion();
  void Corre();
  void PonFeliz();
  void ReseteaTiempo();

 private:
  void tap();
  void idleTimer();
  void step(std::string_view parameter);
  void settleParameter(std::string_view parameter);
  void switchTo(std::string_view state);
  void say(const std::shared_ptr<qv::AudioClip>& clip) const;
  bool panelOpen(size_t index) const;
  qv::AudioSource* ownSource() const;
  float now() const;

  ClassWide* wide_ = nullptr;
};

}  // namespace game
