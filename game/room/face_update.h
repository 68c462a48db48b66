// The heroine's face: expressions on the animator's face layer, fading back to neutral, eating and chewing,
// and the expression button's walk through every face, shared by every face controller of the engine.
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
}  // namespace qv

namespace game {

class FaceUpdate : public qv::Behaviour {
 public:
  // The messages it answers.
  struct Msg {
    static constexpr std::string_view Enfadada = "Enfadada";
    static constexpr std::string_view Escucha = "Escucha";
    static constexpr std::string_view Reposo = "Reposo";
    static constexpr std::string_view Siguiente = "Siguiente";
    static constexpr std::string_view AbreBocaCome = "AbreBocaCome";
    static constexpr std::string_view Mastica = "Mastica";
    static constexpr std::string_view Salta = "Salta";
    static constexpr std::string_view ChangeFace = "ChangeFace";
    static constexpr std::string_view OnCallChangeFace = "OnCallChangeFace";
    static constexpr std::string_view NewEvent = "NewEvent";
    static constexpr std::string_view onSacaBola = "onSacaBola";
  };
  // The objects it looks up by name.
  struct Obj {
    static constexpr std::string_view DanceFloor = "Interface"; // the dance floor's events go to the room controller's object
    static constexpr std::string_view ChewingNoise = "RUIDOCOME";
  };

  static constexpr int kFaceLayer = 1;
  static constexpr int kAngry = 0;
  static constexpr int kEat = 1;
  static constexpr int kChewOpen = 2;
  static constexpr int kChew = 4;
  static constexpr int kRest = 9;
  static constexpr float kRestWeight = 0.2f;
  static constexpr float kEatingSeconds = 2.0f;
  static constexpr std::string_view kListening = "eye_close@nirelle";
  static constexpr std::string_view kJump = "JUMP01";

  // --- set in the scene ---
  // The face clips in their fixed order (0 angry, 1 eat, 2 and 4 chewing, 9 resting); state names on the face layer.
  std::vector<std::shared_ptr<const qv::AnimationClip>> animations;
  float delayWeight = 0.5f;  // how fast the face fades back to neutral, per second

  // --- state ---
  qv::Animator* anim = nullptr;
  float comiendo = 0.0f;  // when eating began (seconds since app start); 0 when not eating
  float current = 0.0f;   // the face layer's weight, 0..1

  const qv::MessageTable& messages() const override;
  void awake() override;
  void start() override;
  void update() override;

  int cual() const { return shared_->cual; }

  void Enfadada();
  void Escucha();
  void Reposo();
  void Siguiente();
  void AbreBocaCome();
  void Mastica();
  void Salta();
  void ChangeFace(const std::string& str);
  void OnCallChangeFace(const std::string& str);
  void NewEvent(int n);
  void onSacaBola(int n);

  qv::Routine Masticando();

 private:
  void showFace(int index);
  void setFaceWeight(float weight);
  void crossFadeFace(int index, float normalised);
  void chewingNoise(bool on) const;
  float now() const;

  ClassWide::FaceUpdateFields* shared_ = nullptr;
};

}  // namespace game
