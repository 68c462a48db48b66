// The memory game's manager: the deal, the taps and the rules of an attempt, the score and its time bonus, the
// level, the heroine's reactions, paying the coins on a win, the HUD and the end screen, and the ways out.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/gui/gui_geometry.h"
#include "engine/gui/gui_skin.h"

namespace qv {
class Animator;
class AudioClip;
class Gui;
class Material;
}  // namespace qv

namespace game {

class ficha;

class gamemanager : public qv::Behaviour {
 public:
  struct Msg {
    static constexpr std::string_view Salir = "Salir";
    static constexpr std::string_view Recarga = "Recarga";
    static constexpr std::string_view LimpiaPosturas = "LimpiaPosturas";
    static constexpr std::string_view MuestraMonedas = "MuestraMonedas";
  };
  struct Obj {
    static constexpr std::string_view Controller = "GameManager";
    static constexpr std::string_view Fondo = "Fondo";  // the table: a tap on it does nothing
    static constexpr std::string_view Music = "MusicaFondo";
    static constexpr std::string_view CardPrefix = "Ficha";  // "Ficha1" .. "Ficha20"
    static constexpr std::string_view EndPanel = "CanvasFin";  // retained-UI parts of the end screen
  };
  struct Anim {
    static constexpr std::string_view Watching = "WAIT04";
    static constexpr std::string_view Jump = "Jump";
    static constexpr std::string_view Hurt = "DAMAGED00";
    static constexpr std::string_view RestBool = "Rest";
    static constexpr std::string_view JumpBool = "Jump";
    static constexpr std::string_view PlaysBool = "Juega";
  };

  static constexpr int kCards = 20;
  static constexpr int kPairs = 10;
  static constexpr int kPairPoints = 10;
  static constexpr int kBonusSeconds = 180;  // the bonus is what is left of these when the board is cleared
  static constexpr float kRayLength = 20.0f;
  static constexpr float kCoinsDelay = 1.2f;  // the coins line and its sound come after the win's tune
  static constexpr glm::vec3 kCatTarget{0.0f, 0.0f, -4.7f};

  // --- the attempt ---
  qv::ObjectRef Ficha1, Ficha2;
  int Cuenta = 0;       // cards turned in this attempt: 0, 1, 2
  bool Fallo = false;   // a mismatched pair lies face up
  double Tiempo = 0.0;  // when it was turned (seconds since the app started)
  int Aciertos = 0;
  int Tiradas = 0;
  int PuntosPartida = 0;
  bool Saliendo = false;
  int Level = 1;
  float TAnim = 0.0f;   // pose timer
  float scrfactor = 1.0f;

  // --- set in the scene ---
  std::shared_ptr<qv::AudioClip> SPulsa, SError, SPareja, SGanada, SMonedas;
  float TiempoEspera = 1.5f;
  qv::GuiSkin Marcador;
  std::string MarcadorTxt;  // texture name of the score box
  qv::Ref<qv::Animator> anim;
  qv::ObjectRef Gato;
  qv::ObjectRef PanelFin;  // shown with the end screen (the watch-a-video button)
  std::array<std::shared_ptr<qv::Material>, kPairs> CaraFicha;

  const qv::MessageTable& messages() const override;
  void start() override;
  void update() override;
  void onGui() override;

  void Salir();
  void Recarga();
  void LimpiaPosturas();
  void MuestraMonedas();

  // Whether the board is over (won or left): no tap counts any more.
  bool terminado() const { return Aciertos >= kPairs || Saliendo; }
  // The coins this board paid; -1 while none were paid.
  int pagado() const { return pagado_; }
  // The GUI scale: the width's, limited by the height so that the end screen fits a landscape window (the
  // height the GUI may use: the window's less an advert banner's band).
  static float scaleFor(int width, int height);

 private:
  void deal();
  void shuffle();
  void tap();
  void tapFaceUp();
  void tapFaceDown(qv::GameObject& card);
  void compare();
  void pair();
  void win();
  void miss();
  void clearMiss();
  void turn(const qv::ObjectRef& card);
  void showEndPanel();
  void crossFade(std::string_view state);
  void play(const std::shared_ptr<qv::AudioClip>& clip) const;
  ficha* cardOf(qv::GameObject* o) const;

  void hud(qv::Gui& gui, float s, float top);
  void endScreen(qv::Gui& gui, float s, float top, float usable);
  void shadowed(qv::Gui& gui, const qv::GuiRect& r, const std::string& text, float shadowX, float shadowY);
  qv::Routine reload();

  std::array<qv::ObjectRef, kCards> cards_;
  int pagado_ = -1;
  bool coinsShown_ = false;
  bool reloading_ = false;
  bool swallowPress_ = false;  // the pointer press that ended the board, until it is released
};

}  // namespace game
