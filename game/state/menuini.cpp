// The title menu: fills the name and the toggles from the store, fades the overlay, and stores the name and
// the sound settings only when the player presses play.
#include "game/state/menuini.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_toggle.h"
#include "game/scenes/scene_names.h"
#include "game/state/ad_messages.h"
#include "game/state/store_keys.h"

namespace game {

// While the menu is open the audio sources themselves hold the sound settings: start sets them
// from the store, the toggle handlers change them, and BtnJugar reads them back. Sound is the
// enabled flag of the menu's own source, music the mute flag of a source on another object.
// Buttons arrive through this table, while the overlay's fade and the back key are polled in
// update.
const qv::MessageTable& menuini::messages() const {
  static const auto table = qv::MessageTable::make<menuini>({
      {Msg::SoloBeep, &menuini::SoloBeep},
      {Msg::BtnJugar, &menuini::BtnJugar},
      {Msg::BtnChat, &menuini::BtnChat},
      {Msg::BtnConectatres, &menuini::BtnConectatres},
      {Msg::BtnOpciones, &menuini::BtnOpciones},
      {Msg::CierraOpciones, &menuini::CierraOpciones},
      {Msg::MusicaOnOff, &menuini::MusicaOnOff},
      {Msg::SonidoOnOff, &menuini::SonidoOnOff},
      {Msg::BtnRate, &menuini::BtnRate},
      {Msg::BtnMasJuegos, &menuini::BtnMasJuegos},
      {Msg::BtnFacebook, &menuini::BtnFacebook},
      {Msg::BtnYoutube, &menuini::BtnYoutube},
      {Msg::BtnTwitter, &menuini::BtnTwitter},
      {Msg::BtnApp, &menuini::BtnApp},
  });
  return table;
}

// An empty reference is skipped, so a panel left unset does no harm.
void menuini::show(const qv::ObjectRef& o, bool on) {
  if (qv::GameObject* g = o.get()) g->setActive(on);
}

qv::AudioSource* menuini::ownSource() const { return gameObject().get<qv::AudioSource>(); }

qv::AudioSource* menuini::musicSource() const {
  qv::GameObject* m = find(Obj::Music);
  return m ? m->get<qv::AudioSource>() : nullptr;
}

glm::vec4 menuini::overlayColour() const {
  qv::GameObject* o = PanelOscuro.get();
  qv::UiImage* img = o ? o->get<qv::UiImage>() : nullptr;
  return img ? img->colour : glm::vec4(0.0f);
}

void menuini::setOverlayColour(glm::vec4 c) {
  qv::GameObject* o = PanelOscuro.get();
  if (qv::UiImage* img = o ? o->get<qv::UiImage>() : nullptr) img->colour = c;
}

void menuini::start() {
  show(Loading, false);
  show(PanelOpciones, false);
  show(PanelOscuro, false);
  // Kept so that CierraOpciones can restore it and each opening fades from the same colour.
  cpanelOscuro = overlayColour();
  colorfinal = glm::vec4(0.0f, 0.0f, 0.0f, 0.75f);
  qv::Store& store = engine().store();
  if (Nombretx) Nombretx->setTextWithoutNotify(store.getString(keys::kNombre));
  qv::AudioSource* own = ownSource();
  // Only a stored 1 enables the source; any other value also silences SoloBeep, which needs it
  // enabled.
  if (own) own->setEnabled(store.getInt(keys::kSonido) == 1);
  qv::AudioSource* music = musicSource();
  if (music) music->setMute(store.getInt(keys::kMusica) != 1);
  // Without notifying: the handlers would click and change nothing else.
  if (tSonido) tSonido->setIsOnWithoutNotify(own && own->enabled());
  // With no music source the toggle shows off, matching the 0 BtnJugar would store.
  if (tMusica) tMusica->setIsOnWithoutNotify(music && !music->mute());
}

void menuini::update() {
  fadeOverlay();
  if (!engine().input().backReleased()) return;
  qv::GameObject* options = PanelOpciones.get();
  // Back closes an open options panel first and quits only when none shows.
  if (options && options->activeInHierarchy())
    CierraOpciones();
  else
    engine().quit();
}

void menuini::fadeOverlay() {
  qv::GameObject* o = PanelOscuro.get();
  if (!o || !o->activeInHierarchy()) return;
  // Moves a share of the remaining distance each frame: at 0.02 s that is a tenth, so alpha 0 goes
  // to 0.075 on the way to 0.75. The cap stops frames longer than 0.2 s from overshooting.
  float t = std::min(1.0f, time().deltaTime * 5.0f);
  setOverlayColour(glm::mix(overlayColour(), colorfinal, t));
}

void menuini::SoloBeep() {
  qv::AudioSource* own = ownSource();
  if (own && Beep && own->isActiveAndEnabled()) own->playOneShot(Beep);
}

void menuini::BtnJugar() {
  SoloBeep();
  qv::Store& store = engine().store();
  // Without a name field an empty name is stored.
  store.setString(keys::kNombre, Nombretx ? Nombretx->text() : std::string());
  sendToAds(engine(), kMuestraCompleto);
  show(Loading, true);
  qv::AudioSource* own = ownSource();
  qv::AudioSource* music = musicSource();
  store.setInt(keys::kSonido, own && own->enabled() ? 1 : 0);
  store.setInt(keys::kMusica, music && !music->mute() ? 1 : 0);
  // Flushed before the load is requested, so the next scene starts with the settings already
  // saved.
  store.save();
  engine().loadScene(scenes::kActionCheck);
}

// Writes nothing to the store, so a name or toggle changed here is not kept by these exits.
void menuini::leaveFor(std::string_view scene) {
  SoloBeep();
  sendToAds(engine(), kMuestraCompleto);
  show(Loading, true);
  engine().loadScene(scene);
}

void menuini::BtnChat() { leaveFor(scenes::kChatmain); }
void menuini::BtnConectatres() { leaveFor(scenes::kConectatres); }

void menuini::BtnOpciones() {
  SoloBeep();
  show(PanelOpciones, true);
  show(PanelOscuro, true);
}

void menuini::CierraOpciones() {
  SoloBeep();
  show(PanelOpciones, false);
  show(PanelOscuro, false);
  // Undoes the fade, which otherwise would leave the next opening starting dark.
  setOverlayColour(cpanelOscuro);
}

void menuini::MusicaOnOff() {
  // Takes the state from the toggle, not from an argument; a missing toggle counts as off and
  // mutes the music.
  if (qv::AudioSource* music = musicSource()) music->setMute(!(tMusica && tMusica->isOn()));
  SoloBeep();
}

void menuini::SonidoOnOff(bool on) {
  if (qv::AudioSource* own = ownSource()) own->setEnabled(on);
}

void menuini::openLink(const char* setting) {
  SoloBeep();
  std::string url = engine().settings().get(setting);
  // A link without a setting is logged and nothing opens, though the click has already been
  // requested.
  if (url.empty()) {
    log(std::string("no link set for ") + setting);
    return;
  }
  engine().platform().openUrl(url);
}

void menuini::BtnRate() { openLink(kLinkRate); }
void menuini::BtnMasJuegos() { openLink(kLinkMoreGames); }
void menuini::BtnFacebook() { openLink(kLinkFacebook); }
void menuini::BtnYoutube() { openLink(kLinkYoutube); }
void menuini::BtnTwitter() { openLink(kLinkTwitter); }
void menuini::BtnApp() { openLink(kLinkApp); }

}  // namespace game
