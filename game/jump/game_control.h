// The jump game's controller, on the camera rig: the state, the platforms made above the character in batches
// and removed below it, the camera that follows upward only, the countdown after the start button, and game
// over once the character falls 10 below the rig.
//
// The scene is frozen (time scale 0) from its start until the start button. Platforms are one-way: a platform
// takes part in contacts only while the character's feet are above its top, so the character rises through it
// from below and lands on it from above.
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/render/color.h"

namespace qv {
class AudioClip;
class UiText;
}  // namespace qv

namespace game {

struct JumpShared;

class GameControl : public qv::Behaviour {
 public:
  struct Msg {
    static constexpr std::string_view BotonPlay = "BotonPlay";
  };
  struct Obj {
    static constexpr std::string_view Rig = "GameControl";
    static constexpr std::string_view Music = "Musica";
    static constexpr std::string_view Platform = "Plataforma";  // + its number, in creation order
    static constexpr std::string_view Star = "Estrella";
    static constexpr std::string_view Bird = "Pajaro";
    static constexpr std::string_view Cloud = "Nube";
    static constexpr std::string_view LeftWing = "AlaIzquierda";  // below a bird
    static constexpr std::string_view RightWing = "AlaDerecha";
  };
  static constexpr std::string_view kPlayerTag = "Player";
  static constexpr float kPlatformZ = 12.0f;
  static constexpr float kDecorZ = 20.0f;
  static constexpr float kCloudZ = 30.0f;
  static constexpr float kCountdown = 3.0f;  // seconds from the start button until the character is let go
  static constexpr float kGoShown = 0.7f;    // how long "Go!" stays up after the countdown

  // --- set in the scene ---
  qv::ObjectRef platformPrefab;  // inactive templates; the copies get their behaviours here
  qv::ObjectRef Estrellas;
  qv::ObjectRef Pajaro;
  qv::ObjectRef NubeFondo;       // a soft cloud drifting behind, one a batch
  qv::ObjectRef BtnPlay;         // the start card that holds the start button
  qv::ObjectRef Suelo;           // the cloud she stands on before play; removed once left below
  qv::Ref<qv::UiText> Cuenta;    // the countdown
  qv::ObjectRef CuentaPanel;     // what it is shown on, hidden with it
  std::shared_ptr<qv::AudioClip> Secae;
  std::shared_ptr<qv::AudioClip> Ya;  // the countdown's end
  int Plataformas = 10;

  // --- state ---
  qv::Transform* playerTrans = nullptr;
  float platformsSpawnedUpTo = 0.0f;
  std::vector<qv::ObjectRef> platforms;
  std::vector<qv::ObjectRef> nubes;
  float nextPlatformCheck = 0.0f;
  glm::vec3 posini{0.0f};
  qv::Color ColorIni;
  float cuentaAtras = 0.0f;  // seconds left in the countdown; 0 when none runs
  float ya = 0.0f;           // seconds "Go!" stays shown

  const qv::MessageTable& messages() const override;
  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onDestroy() override;

  void BotonPlay();
  void GameOver();
  // Makes platforms from platformsSpawnedUpTo up to the height `upTo`.
  void CreaPlataformas(float upTo);
  void Mantenimiento();

  JumpShared& shared() const;

 private:
  void release();
  qv::GameObject* shownCount() const;
  int made_ = 0;  // platforms made, for their names
  int clouds_ = 0;
  int decor_ = 0;
};

}  // namespace game
