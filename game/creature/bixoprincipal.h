// The companion creature's controller: its genome on the model, five needs and their decay, care actions, the
// life clock, petting, cat acts, the jump, the chest, looking at the finger and the upload to the server.
//
// The object's name selects what it does: "criatura" (the room: decay, buttons, meows), "criaturacocina"
// (kitchen: no touches, no jumps), "criaturabanio" (bath: no touches), "criaturahabita" (bedroom: asleep,
// its sleep refills), "criaturarealidad" (camera view: the head is not turned back when the finger lifts).
#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/behaviour.h"
#include "game/creature/mi_adn.h"
#include "game/state/class_wide.h"

namespace qv {
class Animator;
class AudioClip;
class Material;
class Mesh;
class MeshRenderer;
class ParticleEmitter;
class PhysicsSystem;
class Texture;
class UiText;
}  // namespace qv

namespace game {

class bixoprincipal : public qv::Behaviour {
 public:
  struct Msg {
    static constexpr std::string_view Salta = "Salta";
    static constexpr std::string_view AnimaSalta = "AnimaSalta";
    static constexpr std::string_view AbreBocaCome = "AbreBocaCome";
    static constexpr std::string_view Mastica = "Mastica";
    static constexpr std::string_view RecibeMedicina = "RecibeMedicina";
    static constexpr std::string_view BanioTotal = "BanioTotal";
    static constexpr std::string_view RecibeMagia = "RecibeMagia";
    static constexpr std::string_view GrabaEnNube = "GrabaEnNube";
  };
  struct Obj {
    static constexpr std::string_view Room = "criatura";
    static constexpr std::string_view Kitchen = "criaturacocina";
    static constexpr std::string_view Bath = "criaturabanio";
    static constexpr std::string_view Bedroom = "criaturahabita";
    static constexpr std::string_view Camera = "criaturarealidad";
    static constexpr std::string_view Particulas = "Particulas";
    static constexpr std::string_view Baul = "Baul";
    static constexpr std::string_view BtnEstado = "BtnEstado";
    static constexpr std::string_view BtnComida = "BtnComida";
    static constexpr std::string_view BtnBanyo = "BtnBanyo";
    static constexpr std::string_view BtnSuenyo = "BtnSuenyo";
  };
  // The animator's posture flags, cleared together in this order, and the states entered by cross-fade.
  static constexpr std::array<std::string_view, 16> kPosturas{"Anda",  "Sentado", "Salta",  "Cae",    "Juega", "Trota",
                                                              "Come",  "DePie",   "LLora",  "Duerme", "Punch", "Suplica",
                                                              "Trepa", "Panza",   "Tumbadito", "Habla"};
  static constexpr std::array<std::string_view, 8> kEstados{"A_Salta", "A_punch_M", "Tumbadito", "D_chodai",
                                                            "A_play",  "A_hang",    "A_jump_idle", "A_eat"};

  static constexpr int kEstadoInicial = 60, kSuenioInicial = 61, kSuciedadInicial = 62, kComidaInicial = 63;
  static constexpr int kSano = 100;  // sickness at which the creature is sick
  static constexpr float kRayLength = 50.0f;

  // --- set in the scene ---
  int NumBixos = 1;
  qv::Animator* anim = nullptr;
  qv::MeshRenderer* Meshgato = nullptr;  // the body: material 0 the skin, material 1 clean/dirty/sick
  std::vector<std::shared_ptr<qv::Mesh>> Aspectos;     // body shapes, by Forma
  std::vector<std::shared_ptr<qv::Texture>> Pieles;    // skins, by Piel
  std::shared_ptr<qv::Texture> textLimpio, textSucio, textEnfermo;
  qv::Ref<qv::UiText> InfoSuenio;    // the sleep value while sleeping (bedroom)
  qv::Ref<qv::UiText> DiasVidaInfo;  // the age label, optional
  qv::Ref<qv::ParticleEmitter> Burbujas;  // a burst of bubbles at each bath, optional
  qv::Ref<qv::UiText> NubeAviso;     // what the cloud save said, optional
  qv::ObjectRef Tapa;                // the chest's lid, optional
  std::shared_ptr<qv::AudioClip> RuidoSalta, RuidoAterriza, RuidoMastica, RuidoToca, Miau, Ronron, Ruidoabre,
      Ruidocierra;
  // The jump: the world height past which it falls back, and its speed. The room's creature is small, so its
  // scene sets a height above its own floor.
  float AlturaSalto = 6.46f;
  float VelocidadSalto = 10.0f;
  // Which status buttons this creature updates. In the room the heroine owns mood, food and sleep, so the
  // creature there shows only its cleanliness (two senders on one label would flip it between two values).
  bool BotonesCompartidos = true;

  // --- state ---
  std::vector<MiAdn> ADN;
  int Bixoactual = 0;
  float EstadoFlo = 0, ComidaF = 0, SuciedadF = 0, SuenioF = 0;
  int Estado = 0, Comida = 0, Suciedad = 0;
  bool Durmiendo = false;
  float TActuando = 0.0f;  // seconds left of the current act
  float TRonroneo = 0.0f;  // seconds until the next purr may play
  bool BotonesOk = false;
  int Saltando = 0;        // 0 none, 1 rising, 2 falling
  bool AbriendoBaul = false;
  bool SonidoTocado = false;
  glm::quat RotacionReposo{1, 0, 0, 0};
  glm::vec3 PosicionInicio{0.0f};
  glm::vec3 EscalaAct{1.0f};
  glm::quat RotacionTapa{1, 0, 0, 0};

  // Class-wide values, shared by every creature object.
  int Suenio() const { return wide_->Suenio; }
  int Enfermo() const { return wide_->Enfermo; }
  int DiasVida() const { return wide_->DiasVida; }
  void setEnfermo(int v) { wide_->Enfermo = v; }

  const qv::MessageTable& messages() const override;
  void awake() override;
  void start() override;
  void update() override;

  // Care and the scenes' bindings.
  void RecibeMedicina();
  void BanioTotal();
  void RecibeMagia();
  void GrabaEnNube();
  void SubN();
  void Salta();
  void AnimaSalta();
  void AbreBocaCome();
  void Mastica();

  // Internal steps, public for the tests that drive them.
  void CargaEstados();
  void ActualizaEstados();
  void ActualizaBotones();
  void PonSucio();
  void LimpiaPosturas();
  void ActuaGato();
  void FijaAdn(int c);
  // The upload's last outcome, for the label the room shows: 0 none yet, 1 sent and answered, -1 failed.
  int ResultadoNube = 0;

 private:
  bool named(std::string_view n) const;
  bool sick() const { return wide_->Enfermo == kSano; }
  void lifeClock();
  void applyCatchUp();
  void lid();
  void jump();
  void touchHeld();
  void touchReleased();
  void pet();
  void lookAtFinger(glm::vec2 pointer);
  void tell(std::string_view button, int value);
  void play(const std::shared_ptr<qv::AudioClip>& clip);
  void setPitch(float pitch);
  void crossFade(std::string_view state, float duration);
  void setFlag(std::string_view flag, bool on);
  void particles(bool on);
  qv::Routine upload();

  ClassWide::BixoFields* wide_ = nullptr;
  qv::PhysicsSystem* physics_ = nullptr;
  int catchUpTier_ = 0;  // the days-away tier applied at start-up (0: none)
  glm::vec4 catchUpStored_{0.0f};
};

}  // namespace game
