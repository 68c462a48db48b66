// The title menu's controller: the player's name, the sound settings and the three ways into the game.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace qv {
class AudioClip;
class AudioSource;
class UiInputField;
class UiToggle;
}  // namespace qv

namespace game {

class menuini : public qv::Behaviour {
 public:
  // The messages it answers.
  struct Msg {
    static constexpr std::string_view SoloBeep = "SoloBeep";
    static constexpr std::string_view BtnJugar = "BtnJugar";
    static constexpr std::string_view BtnChat = "BtnChat";
    static constexpr std::string_view BtnConectatres = "BtnConectatres";
    static constexpr std::string_view BtnOpciones = "BtnOpciones";
    static constexpr std::string_view CierraOpciones = "CierraOpciones";
    static constexpr std::string_view MusicaOnOff = "MusicaOnOff";
    static constexpr std::string_view SonidoOnOff = "SonidoOnOff";
    static constexpr std::string_view BtnRate = "BtnRate";
    static constexpr std::string_view BtnMasJuegos = "BtnMasJuegos";
    static constexpr std::string_view BtnFacebook = "BtnFacebook";
    static constexpr std::string_view BtnYoutube = "BtnYoutube";
    static constexpr std::string_view BtnTwitter = "BtnTwitter";
    static constexpr std::string_view BtnApp = "BtnApp";
  };
  // The objects it looks up by name.
  struct Obj {
    static constexpr std::string_view Music = "MusicaFondo";
  };

  // Settings naming the pages the six link buttons open.
  static constexpr const char* kLinkRate = "link.rate";
  static constexpr const char* kLinkMoreGames = "link.moregames";
  static constexpr const char* kLinkFacebook = "link.facebook";
  static constexpr const char* kLinkYoutube = "link.youtube";
  static constexpr const char* kLinkTwitter = "link.twitter";
  static constexpr const char* kLinkApp = "link.app";

  // --- set in the scene ---
  qv::ObjectRef Loading;        // loading indicator, shown just before a scene load
  qv::ObjectRef PanelOpciones;  // options panel with the two toggles
  qv::ObjectRef PanelOscuro;    // dark overlay behind an open panel; carries an image
  qv::Ref<qv::UiInputField> Nombretx;
  qv::Ref<qv::UiToggle> tSonido;
  qv::Ref<qv::UiToggle> tMusica;
  std::shared_ptr<qv::AudioClip> Beep;
  // --- set at start ---
  glm::vec4 cpanelOscuro{0.0f};  // the overlay's colour as found; restored when a panel closes
  glm::vec4 colorfinal{0.0f};    // where the overlay's fade goes

  const qv::MessageTable& messages() const override;
  void start() override;
  void update() override;

  // Button and toggle handlers.
  void SoloBeep();
  void BtnJugar();
  void BtnChat();
  void BtnConectatres();
  void BtnOpciones();
  void CierraOpciones();
  void MusicaOnOff();
  void SonidoOnOff(bool on);
  void BtnRate();
  void BtnMasJuegos();
  void BtnFacebook();
  void BtnYoutube();
  void BtnTwitter();
  void BtnApp();

  // The menu's own source (the clicks) and the music's, on "MusicaFondo"; null when missing.
  qv::AudioSource* ownSource() const;
  qv::AudioSource* musicSource() const;

 private:
  void leaveFor(std::string_view scene);
  void openLink(const char* setting);
  void fadeOverlay();
  void setOverlayColour(glm::vec4 c);
  glm::vec4 overlayColour() const;
  static void show(const qv::ObjectRef& o, bool on);
};

}  // namespace game
