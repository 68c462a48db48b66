// The heroine in the sword game "Locomotion": the start card, the countdown, the sword pickup, the hits she
// takes, her attacks and jumps, the score, the HUD and the payout into the coins.
//
// Nothing runs before the start button: `Jugar()` starts the clock, the spawner and her controls. From then on
// the countdown is worked out in the frame step (the HUD only draws it), the zombies' weapons and the pickup
// reach her through her trigger, and when the time is up the score, at most 500, is paid into "puntos" once.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/behaviour.h"
#include "engine/gui/gui_skin.h"

namespace qv {
class Animator;
class AudioClip;
class Canvas;
}  // namespace qv

namespace game {

class chanentrena : public qv::Behaviour {
 public:
  struct Msg {
    static constexpr std::string_view RecibePuntos = "RecibePuntos";
    static constexpr std::string_view Ataca1 = "Ataca1";
    static constexpr std::string_view Salta = "Salta";
    static constexpr std::string_view Salir = "Salir";
    static constexpr std::string_view Jugar = "Jugar";
  };
  struct Obj {
    static constexpr std::string_view Heroine = "nirelle";
    static constexpr std::string_view Music = "MusicaFondo";
    static constexpr std::string_view Pickup = "Espada";        // the sword lying in the graveyard
    static constexpr std::string_view EnemyWeapon = "ArmaEnemiga";  // tag of a zombie's weapon
  };
  struct States {
    static constexpr std::string_view Jump = "Jump";
    static constexpr std::string_view Hurt = "DAMAGED00";
    static constexpr std::string_view Knocked = "DAMAGED01";
  };
  static constexpr int kTopeMonedas = 500;  // the most one game pays
  static constexpr float kAtaqueDura = 0.3f;  // an attack hits for this long
  static constexpr float kProteccion = 10.0f;  // Recibe after a hit; falls by 4 a second
  static constexpr int kDolorMax = 10;
  static constexpr float kRelojAncho = 90.0f;  // the countdown's width in HUD units
  static constexpr std::string_view kFlashStyle = "flash";  // the skin's style of the hit flash

  qv::Animator* anim = nullptr;
  qv::GuiSkin Marcador;
  int Duracion = 300;
  std::vector<std::shared_ptr<const qv::AnimationClip>> animations;  // the first names the attack state
  std::shared_ptr<qv::AudioClip> CogeEspada;
  qv::ObjectRef EspadaPlayer;
  std::shared_ptr<qv::AudioClip> Queja;
  float Recibe = 0.0f;
  int Dolor = 0;
  float scrfactor = 1.0f;
  std::string progressBarFull;  // texture of the pain bar's fill
  int Puntos = 0;
  double TiempoIni = 0.0;
  int Regresivo = 11;
  double time_atack = 0.0;
  bool Guardado = false;
  qv::ObjectRef loading;
  qv::ObjectRef Mandos;
  // Beyond the fields above: the start card shown until play, and when the last hit landed (the HUD's flash).
  qv::ObjectRef Inicio;
  bool Jugando = false;
  double UltimoGolpe = -1.0;

  const qv::MessageTable& messages() const override;

  // The heroine's public operations (buttons, zombies, the spawner).
  void Ataca1();
  void Salta();
  bool Atacando() const { return time_atack > 0.0; }  // from an attack until it is cleared
  bool EsFinal() const { return Regresivo == 0; }
  void RecibePuntos(int p);
  void Salir();
  void Jugar();  // the start button: the clock starts, zombies come, the controls wake

  // Scale of the HUD for a screen dpi: the whole part of dpi / 144, at least 1.
  static float scaleForDpi(float dpi);
  // The scale the HUD is drawn at: the dpi's, or more on a screen taller than 480 pixels, where the dpi's
  // would leave it tiny (a desktop window of 96 dpi at 1080 rows).
  static float hudScale(float dpiScale, float screenHeight);
  // What a finished game leaves in "puntos": the score capped at 500, plus the coins there were (if any).
  static int payout(int score, bool hadCoins, int coins);

  void awake() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onGui() override;
  void onTriggerEnter(qv::Collider& other) override;

 private:
  void pagar();
  void golpeRecibido();
  void cogeEspada(qv::GameObject& pickup);
  void filo(bool live);
};

}  // namespace game
