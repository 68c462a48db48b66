// The chat controller of "chatmain": presence, the polling timer, the server routines, touch scrolling,
// invitations, leaving, and the whole chat screen drawn with the immediate-mode GUI.
#pragma once
#include <string_view>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/gui/gui_skin.h"
#include "engine/gui/gui_style.h"
#include "game/chat/declined_invitations.h"
#include "game/chat/json_list.h"

namespace qv {
class AudioClip;
class Gui;
class UiText;
}  // namespace qv

namespace game {

class cuerpochat : public qv::Behaviour {
 public:
  // The messages it answers.
  struct Msg {
    static constexpr std::string_view SubeMensaje = "SubeMensaje";
    static constexpr std::string_view AceptaPrivado = "AceptaPrivado";
    static constexpr std::string_view NoAceptaPrivado = "NoAceptaPrivado";
    static constexpr std::string_view MuestraTienda = "MuestraTienda";
    static constexpr std::string_view Sale = "Sale";
    static constexpr std::string_view SubeCliente = "SubeCliente";
    static constexpr std::string_view CargaClientes = "CargaClientes";
    static constexpr std::string_view CargaDatos = "CargaDatos";
    static constexpr std::string_view CargaPendientes = "CargaPendientes";
  };

  static constexpr const char* kDefaultServer = "http://127.0.0.1:8787/";

  // --- fields, in the order the scene knows them ---
  float scrfactor = 1.0f;                               // GUI scale s: height clear of the banner x 0.85 / 480
  std::shared_ptr<qv::AudioClip> Beep, BeepRx;          // sending (and the toggle), receiving
  qv::GuiSkin SkinPrin;                                 // the whole chat screen's skin
  qv::ObjectRef PanelCarga;                             // loading panel while starting and leaving
  qv::GuiStyle Estilo;                                  // the skin's "label", taken afresh for rows
  std::string Fondomenu, Fondomenunicks, cabecera, fondoicon;  // texture names
  bool Oculta = false;                                  // true: the chat screen is not drawn
  glm::vec2 scrollPosition{0.0f}, scrollPositionNicks{0.0f};
  bool isDragging = false;
  glm::vec2 startTouch{0.0f};
  std::string nombre;
  std::string Mensaje;
  float posultimomsg = 0.0f;                            // end of the last row below the view's top, + 16 s
  bool ajustandopos = false;                            // scrolling to the newest message
  std::array<std::string, 3> Emoticonos;                // smiling, sad, surprised
  std::array<std::string, 2> imagenes;                  // avatar of others, avatar of own messages
  std::string IconoManda;
  int contalin = 1;
  std::optional<JsonList> objeto;                       // the message list; none until the first fetch
  std::optional<JsonList> objetocli;                    // the player list
  int contalincli = 1;
  std::optional<std::string> UltimaFecha, UltimoMsgID;  // the poll's since-point
  int OnLine = 1;
  std::string Destino;                                  // private conversation; empty: the public one
  float latitud = 0.0f, longitud = 0.0f;
  qv::ObjectRef PanelPrivado;                           // the invitation panel (retained UI)
  qv::Ref<qv::UiText> NickPrivado;                      // who invites
  int Lengua = 0;
  int contacli = 0;
  std::string Solicitante;
  double TEnvia = 0.0;                                  // seconds since the app started
  double TSalir = 0.0;                                  // back key released at; 0: not leaving
  bool PrimeraVez = true;

  // --- buttons and entry points ---
  void SubeMensaje();
  void AceptaPrivado();
  void NoAceptaPrivado();
  void MuestraTienda();
  void Sale();
  void SubeCliente();
  void CargaClientes();
  void CargaDatos();
  void CargaPendientes();

  // --- life cycle ---
  const qv::MessageTable& messages() const override;
  void start() override;
  void update() override;
  void onGui() override;
  void onApplicationPause(bool paused) override;
  void onDestroy() override;   // gives back the run-in-background setting it took

  // The server's base address (a setting), this device's identifier and the invitations declined so far.
  std::string servidor() const;
  std::string idDispositivo() const;
  const DeclinedInvitations& rechazadas() const { return rechazadas_; }

 private:
  bool keepsRunning_ = false;     // this chat turned run-in-background on
  bool ranInBackground_ = false;  // the setting before, given back when the chat goes
  // The server routines.
  qv::Routine ISubeCli();
  qv::Routine ICargaCli();
  qv::Routine SubeNube();
  qv::Routine BajaNube();
  qv::Routine CargaP();
  qv::Routine LoadIntroLater();

  // Per-frame steps.
  double now() const;
  void backKey();
  void timerTick();
  void scrollToNewest();
  void touchScroll();

  // The GUI pass, section by section.
  void prepareSkin(qv::Gui& gui, float s);
  bool messageColumn(qv::Gui& gui, float s, float W, float Wm, float Hp);
  bool messageRows(qv::Gui& gui, float s, float Wm, float& O);
  void reserveRowIds(qv::Gui& gui);
  void checkInvitation(size_t i);
  void drawRow(qv::Gui& gui, size_t i, float s, float Wm, float& O);
  void drawEmoticons(qv::Gui& gui, const std::string& t, float s, float O);
  void playerColumn(qv::Gui& gui, float s, float W, float Wm, float Hp);
  void inputStrip(qv::Gui& gui, float s, float W, float Wm, float Hp);
  void header(qv::Gui& gui, float s, float W, float Wm);

  bool shown(size_t i) const;
  bool mine(size_t i) const;
  void playSound(const std::shared_ptr<qv::AudioClip>& clip);
  void setActive(const qv::ObjectRef& obj, bool on);
  static bool showing(const qv::ObjectRef& obj);
  qv::Future<std::string> pide(const std::string& url);
  void appendNew(const JsonList& news);

  DeclinedInvitations rechazadas_;
  std::string invitador_;                    // device id of the inviter on show
  std::unordered_set<std::string> heldIds_;  // the message IDs in objeto: a reply seen twice adds nothing
};

}  // namespace game
