// The room's controller: the heroine's three needs and their clock, stroking, the status buttons, the coin and
// name labels, the games and shop panels, the close-up camera, and every way out of the room.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "game/room/room_styling.h"
#include "game/state/class_wide.h"

namespace qv {
class AudioClip;
class AudioSource;
class PhysicsSystem;
class UiText;
struct RaycastHit;
}  // namespace qv

namespace game {

class Interface : public qv::Behaviour {
 public:
  // The messages it answers.
  struct Msg {
    static constexpr std::string_view CargaEstados = "CargaEstados";
    static constexpr std::string_view ActualizaEstados = "ActualizaEstados";
    static constexpr std::string_view ActualizaBotones = "ActualizaBotones";
    static constexpr std::string_view GuardaDatos = "GuardaDatos";
    static constexpr std::string_view PulsaJuegos = "PulsaJuegos";
    static constexpr std::string_view PulsaBotonTienda = "PulsaBotonTienda";
    static constexpr std::string_view CamaraNormal = "CamaraNormal";
    static constexpr std::string_view MuestraBanner = "MuestraBanner";
    static constexpr std::string_view SuenaBeep = "SuenaBeep";
    static constexpr std::string_view RateApp = "RateApp";
    static constexpr std::string_view ColocaObjetos = "ColocaObjetos";
    static constexpr std::string_view CambiaEspada = "CambiaEspada";
    static constexpr std::string_view Salir = "Salir";
    static constexpr std::string_view CargaNivel = "CargaNivel";
    static constexpr std::string_view CargaNivelMemory = "CargaNivelMemory";
    static constexpr std::string_view CargaNivelMusical = "CargaNivelMusical";
    static constexpr std::string_view CargaNivelDuerme = "CargaNivelDuerme";
    static constexpr std::string_view CargaNivelCome = "CargaNivelCome";
    static constexpr std::string_view CargaNivelRealidad = "CargaNivelRealidad";
    static constexpr std::string_view CargaNivelJump = "CargaNivelJump";
    static constexpr std::string_view CargaNivelConecta = "CargaNivelConecta";
    static constexpr std::string_view LoadNivel = "LoadNivel";
  };
  // The objects it looks up by name.
  struct Obj {
    static constexpr std::string_view Controller = "Interface"; // its own object: the one that keeps the needs and the buttons
    static constexpr std::string_view Heroine = "nirelle";
    static constexpr std::string_view Hearts = "PartCorazones";
    static constexpr std::string_view Micro = "microgameobject";
    static constexpr std::string_view BtnEstado = "BtnEstado";
    static constexpr std::string_view BtnComida = "BtnComida";
    static constexpr std::string_view BtnSuenyo = "BtnSuenyo";
    static constexpr std::string_view Companion = "totoro"; // lifted by a held pointer
    static constexpr std::string_view Body = "Character1_Reference"; // the heroine's body collider, stroked
  };

  // Needs when the store has none.
  static constexpr int kEstadoInicial = 60;
  static constexpr int kSuenioInicial = 61;
  static constexpr int kComidaInicial = 63;
  static constexpr float kFieldOfView = 35.8f;
  static constexpr float kFaceHeight = 1.33f;
  static constexpr float kRayLength = 50.0f;
  static constexpr int kClockSeconds = 15;

  // --- set in the scene ---
  qv::ObjectRef Loading;        // loading indicator
  qv::ObjectRef CanvasBotones;  // the canvas of the room's buttons
  qv::ObjectRef PanelOscuro;    // dark overlay while the shop is open
  qv::ObjectRef TiendaVis;      // the shop panel (animated)
  qv::ObjectRef JuegosVis;      // the games panel (animated)
  qv::ObjectRef Heroina;        // the heroine's root: turns and runs off when the room is left
  qv::Ref<qv::UiText> tPuntos;  // coin label
  qv::Ref<qv::UiText> Nombre;   // the player's name
  std::shared_ptr<qv::AudioClip> Beep, Adios, Relax;
  // The looks written on the way out; the room's initial settings until the store has them.
  int Pelo = 0, Ojos = 0, Fondo = 0, TipoPeloCorto = 0;
  // Hair, eyes, worn items and the sword; nothing is styled without it.
  std::unique_ptr<RoomStyling> Estilo;

  // --- state ---
  bool panelvis = false;  // the games panel was last opened
  int Estado = 0;         // mood, the whole part of EstadoFlo
  float EstadoFlo = 0.0f;
  int Comida = 0;
  float ComidaF = 0.0f;
  float SuenioF = 0.0f;   // sleep; its whole part is the class-wide Suenio()
  bool BotonesOk = false; // the first-frame refresh is done
  float TActuando = 0.0f; // when the last timed action began (seconds since app start); 0 when idle
  bool TocaCuerpo = false;
  int Corriendo = 0;      // 0 standing, 1 start running off, 2 running off
  glm::vec3 PosCam{0.0f};
  bool BotonOjosPulsado = false;

  const qv::MessageTable& messages() const override;
  void awake() override;
  void start() override;
  void update() override;
  // Closing the window (or SIGTERM) leaves the room as its ways out do: the looks and needs are stored.
  void onApplicationQuit() override;

  // Class-wide values, shared by every instance.
  int Suenio() const { return shared_->Suenio; }
  bool TiendaVisible() const { return shared_->TiendaVisible; }

  void CargaEstados();
  void ActualizaEstados();
  void ActualizaBotones();
  void GuardaDatos();
  void PulsaJuegos();
  void PulsaBotonTienda(bool activa);
  void CamaraNormal();
  void MuestraBanner();
  void SuenaBeep();
  void RateApp();
  void ColocaObjetos();
  void CambiaEspada(bool enmano);

  // Ways out.
  void Salir();
  void CargaNivel();
  void CargaNivelMemory();
  void CargaNivelMusical();
  void CargaNivelDuerme();
  void CargaNivelCome();
  void CargaNivelRealidad();
  void CargaNivelJump();
  void CargaNivelConecta();
  void LoadNivel(const std::string& nivel);
  qv::Routine CargaYa(std::string nivel);

  qv::AudioSource* ownSource() const;

 private:
  void readLooks();
  void backKey();
  void runOff();
  void pointerHeld();
  void stroke(const glm::vec3& hit);
  void reachTop();
  void pointerReleased();
  void needsClock();
  void closeUp();
  void leaveFor(std::string_view scene, bool fullScreenAd);
  void sendToHeroine(std::string_view message) const;
  float now() const;
  bool isController() const;
  static void showPanel(const qv::ObjectRef& panel, bool show);

  ClassWide* wide_ = nullptr;
  ClassWide::InterfaceFields* shared_ = nullptr;
  qv::ObjectRef heroine_;   // "nirelle": the face and pose controllers
  qv::ObjectRef hearts_;    // "PartCorazones"
  qv::PhysicsSystem* physics_ = nullptr;
};

}  // namespace game
