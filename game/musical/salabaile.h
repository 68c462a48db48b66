// The dance floor's controller on "Interface": a beat button for every beat event of the dance, the score, the
// stage light's flash on a hit, the coins paid once when the dance ends, and the way back to the room.
#pragma once
#include <memory>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace qv {
class AudioClip;
class Light;
class UiText;
}  // namespace qv

namespace game {

class salabaile : public qv::Behaviour {
 public:
  struct Msg {
    static constexpr std::string_view RecibeEvento = "RecibeEvento";  // int: the beat's number
    static constexpr std::string_view HaPulsadoBoton = "HaPulsadoBoton";
    static constexpr std::string_view BotonPerdido = "BotonPerdido";
    static constexpr std::string_view Final = "Final";
    static constexpr std::string_view PulsaSalir = "PulsaSalir";
    static constexpr std::string_view ApagaLuz = "ApagaLuz";
  };
  struct Obj {
    static constexpr std::string_view Controller = "Interface";
    static constexpr std::string_view Music = "Musica";
  };

  static constexpr float kFlash = 6.0f;     // the light's intensity on a hit
  static constexpr float kGlow = 1.5f;      // and after it
  static constexpr double kFlashSeconds = 0.15;
  static constexpr int kHit = 1;
  static constexpr int kMiss = 2;

  // --- set in the scene ---
  qv::ObjectRef PanelLoading;      // shown while leaving
  qv::ObjectRef BotonPulsa;        // the beat button's template (inactive), copied on each beat
  qv::ObjectRef Zona;              // where the copies go (the template's parent when unset)
  qv::Ref<qv::Light> luz;          // the stage light
  qv::Ref<qv::UiText> CartelPuntos;
  qv::ObjectRef Mensajefin;        // the end message
  qv::Ref<qv::UiText> MonedasGanadas;  // on the end message: the coins this dance paid
  qv::Ref<qv::UiText> MonedasTotal;    // on the end message: the coins now held
  std::shared_ptr<qv::AudioClip> Monedas;  // played with the end message

  // --- state ---
  int puntos = 0;  // points of this dance, never below 0

  const qv::MessageTable& messages() const override;
  void start() override;
  void update() override;

  void RecibeEvento(int n);
  void HaPulsadoBoton();
  void BotonPerdido();
  void ApagaLuz();
  void Final();
  void PulsaSalir();

  bool pagado() const { return pagado_; }
  int botonesCreados() const { return creados_; }

 private:
  void muestraPuntos();

  bool pagado_ = false;   // the dance's end paid the points: later ends of a looping dance pay nothing
  bool saliendo_ = false; // on the way back to the room: nothing more is paid
  int creados_ = 0;
};

}  // namespace game
