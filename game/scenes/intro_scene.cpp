// The "intro" scene: a pastel title card with the name field and the play button, the chat and match-three
// ways in, the options panel with its two toggles over a fading dark overlay, six link buttons, the loading
// indicator, the menu's click source and the background music on "MusicaFondo".
//
// [SECTION] links
// [SECTION] retained-UI helpers
// [SECTION] parts of the title
// [SECTION] the scene
#include "game/scenes/intro_scene.h"

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_toggle.h"
#include "game/ads/ad_manager.h"
#include "game/assets/palette.h"
#include "game/assets/sounds.h"
#include "game/ui/pointer_listener.h"
#include "game/state/menuini.h"
#include "game/ui/theme.h"
#include "game/ui/ui_builders.h"

namespace game {
namespace {

using ui::element;

// [SECTION] links

// The pages the link buttons open, unless the launcher or a test set them.
void defaultLinks(qv::Engine& engine) {
  const std::pair<const char*, const char*> links[] = {
      {menuini::kLinkRate, "https://play.google.com/store/apps/details?id=com.quorvain.nirelle"},
      {menuini::kLinkMoreGames, "https://play.google.com/store/apps/dev?id=quorvain"},
      {menuini::kLinkFacebook, "https://www.facebook.com/quorvain"},
      {menuini::kLinkYoutube, "https://www.youtube.com/@quorvain"},
      {menuini::kLinkTwitter, "https://play.google.com/store/apps/details?id=com.quorvain.skytales"},
      {menuini::kLinkApp, "https://play.google.com/store/apps/details?id=com.quorvain.pocketgarden"},
  };
  for (const auto& [key, url] : links)
    if (!engine.settings().has(key)) engine.settings().set(key, url);
}

// [SECTION] retained-UI helpers

qv::UiText& label(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor, glm::vec2 pos,
                  glm::vec2 size, const std::string& words, int fontSize, glm::vec4 colour, bool bold = false) {
  return ui::label(s, name, parent, anchor, pos, size, words, fontSize, colour, bold);  // the title's texts are plain
}

// A rounded button with a white caption and the press effect; `handler` runs on click.
template <class F>
qv::UiButton& button(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor, glm::vec2 pos,
                     glm::vec2 size, const std::string& caption, glm::vec4 colour, int fontSize, F handler) {
  return *ui::button(s, name, parent, anchor, pos, size, caption, colour, fontSize, handler).template get<qv::UiButton>();
}

// A toggle: a rounded box with a check mark inside, and its caption to the right.
qv::UiToggle& toggle(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 pos,
                     const std::string& caption) {
  qv::GameObject& row = element(s, name, parent, {0.5f, 0.5f}, pos, {300, 54});
  row.add<qv::UiImage>("", glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
  auto& t = row.add<qv::UiToggle>();
  ui::rounded(s, name + "Caja", row, {0.0f, 0.5f}, {30, 0}, {46, 46}, theme::kCheckOff).raycastTarget = false;
  qv::UiImage& check = ui::rounded(s, name + "Marca", row, {0.0f, 0.5f}, {30, 0}, {30, 30}, theme::ui().button);
  check.raycastTarget = false;
  t.graphic = qv::UiLink(&check.gameObject());
  t.refreshGraphic();
  qv::UiText& l = label(s, name + "Texto", row, {0.0f, 0.5f}, {170, 0}, {220, 46}, caption, 24, theme::ui().text, true);
  l.alignment = qv::TextAnchor::MiddleLeft;
  return t;
}

// [SECTION] parts of the title

void backdrop(qv::Scene& s, qv::GameObject& canvas) {
  ui::fill(s, "Fondo", canvas, theme::kBlush).get<qv::UiImage>()->raycastTarget = false;
  qv::GameObject& band = s.create("FondoBajo", &canvas);
  auto& r = band.add<qv::UiRect>();
  r.anchorMin = {0.0f, 0.0f};
  r.anchorMax = {1.0f, 0.38f};
  r.sizeDelta = {0.0f, 0.0f};
  band.add<qv::UiImage>("", theme::kHaze).raycastTarget = false;
  // Hearts, stars and notes scattered along the sides, clear of the title and the card.
  struct Deco {
    glm::vec2 at;
    const char* glyph;
    int size;
    glm::vec4 colour;
  };
  const glm::vec4 rose{0.96f, 0.55f, 0.66f, 0.55f}, lemon{1.0f, 0.78f, 0.35f, 0.7f}, lilac{0.66f, 0.56f, 0.90f, 0.5f};
  const Deco decos[] = {
      {{0.08f, 0.84f}, "\u2665", 54, rose},  {{0.18f, 0.66f}, "\u2605", 30, lemon}, {{0.06f, 0.50f}, "\u266a", 40, lilac},
      {{0.92f, 0.74f}, "\u2661", 46, rose},  {{0.82f, 0.88f}, "\u2606", 26, lemon}, {{0.95f, 0.52f}, "\u2605", 34, lemon},
      {{0.10f, 0.26f}, "\u2661", 34, rose},  {{0.90f, 0.28f}, "\u266a", 44, lilac}, {{0.25f, 0.88f}, "\u2606", 22, lilac},
  };
  int i = 0;
  for (const Deco& d : decos)
    label(s, "Adorno" + std::to_string(i++), canvas, d.at, {0, 0}, {80, 80}, d.glyph, d.size, d.colour, true);
}

void title(qv::Scene& s, qv::GameObject& canvas) {
  label(s, "TituloSombra", canvas, {0.5f, 1.0f}, {3, -71}, {700, 90}, "Quorvain", 66, glm::vec4(0.6f, 0.2f, 0.4f, 0.25f),
        true);
  label(s, "Titulo", canvas, {0.5f, 1.0f}, {0, -68}, {700, 90}, "Quorvain", 66, theme::ui().button, true);
  label(s, "Subtitulo", canvas, {0.5f, 1.0f}, {0, -124}, {700, 30}, "Look after Nirelle, her room and her creature",
        20, theme::kInkSoft);
}

struct TitleCard {
  qv::UiInputField* name;
};

TitleCard card(qv::Scene& s, qv::GameObject& canvas, qv::Ref<menuini> menu) {
  qv::GameObject& box = ui::rounded(s, "Tarjeta", canvas, {0.5f, 0.5f}, {0, -36}, {360, 204}, theme::ui().panel).gameObject();
  label(s, "Pregunta", box, {0.5f, 1.0f}, {0, -32}, {330, 32}, "What is your name?", 22, theme::ui().text, true);
  qv::GameObject& field = ui::rounded(s, "Nombretx", box, {0.5f, 1.0f}, {0, -84}, {300, 50}, theme::kWhite).gameObject();
  auto& name = field.add<qv::UiInputField>();
  name.setCharacterLimit(20);
  name.fontSize = 24;
  name.alignment = qv::TextAnchor::MiddleCenter;
  name.textColour = theme::ui().text;
  name.placeholder = "Your name";
  auto play = [menu] {
    if (menu) menu->BtnJugar();
  };
  button(s, "BtnJugar", box, {0.5f, 0.0f}, {0, 48}, {220, 62}, "Play", theme::ui().button, 32, play);
  // Return in the name field is the same as pressing Play; leaving the field any other way is not.
  name.onSubmit.add([play](const std::string&) { play(); });
  button(s, "BtnChat", canvas, {0.5f, 0.5f}, {-292, -36}, {150, 58}, "Chat", theme::kLilac, 24, [menu] {
    if (menu) menu->BtnChat();
  });
  button(s, "BtnConectatres", canvas, {0.5f, 0.5f}, {292, -36}, {150, 58}, "Match 3", theme::ui().accent, 24, [menu] {
    if (menu) menu->BtnConectatres();
  });
  return {&name};
}

void links(qv::Scene& s, qv::GameObject& canvas, qv::Ref<menuini> menu) {
  using Handler = void (menuini::*)();
  struct Link {
    const char* name;
    const char* caption;
    Handler handler;
  };
  const Link row[] = {
      {"BtnRate", "Rate us", &menuini::BtnRate},        {"BtnMasJuegos", "More games", &menuini::BtnMasJuegos},
      {"BtnFacebook", "Facebook", &menuini::BtnFacebook}, {"BtnYoutube", "Video", &menuini::BtnYoutube},
      {"BtnTwitter", "Sky Tales", &menuini::BtnTwitter},  {"BtnApp", "Garden", &menuini::BtnApp},
  };
  const float width = 116.0f, gap = 8.0f;
  float x = -static_cast<float>(std::size(row) - 1) * (width + gap) / 2.0f;
  for (const Link& l : row) {
    Handler h = l.handler;
    button(s, l.name, canvas, {0.5f, 0.0f}, {x, 34}, {width, 38}, l.caption, theme::kPeach, 16, [menu, h] {
      if (menu) (menu.get()->*h)();
    });
    x += width + gap;
  }
}

struct Options {
  qv::GameObject* overlay;
  qv::GameObject* panel;
  qv::UiToggle* sound;
  qv::UiToggle* music;
};

Options options(qv::Scene& s, qv::GameObject& canvas, qv::Ref<menuini> menu) {
  button(s, "BtnOpciones", canvas, {1.0f, 1.0f}, {-84, -34}, {132, 44}, "Options", theme::kLilac, 20, [menu] {
    if (menu) menu->BtnOpciones();
  });
  // Transparent to begin with: the menu fades it towards its dark colour while it shows.
  qv::GameObject& overlay = ui::fill(s, "PanelOscuro", canvas, glm::vec4(0.0f, 0.0f, 0.0f, 0.0f));
  qv::GameObject& box = ui::rounded(s, "PanelOpciones", canvas, {0.5f, 0.5f}, {0, 0}, {360, 280}, theme::ui().panel).gameObject();
  label(s, "OpcionesTitulo", box, {0.5f, 1.0f}, {0, -38}, {320, 44}, "Options", 32, theme::ui().button, true);
  qv::UiToggle& sound = toggle(s, "tSonido", box, {0, 34}, "Sound effects");
  qv::UiToggle& music = toggle(s, "tMusica", box, {0, -28}, "Music");
  sound.onValueChanged.add([menu](bool on) {
    if (menu) menu->SonidoOnOff(on);
  });
  music.onValueChanged.add([menu] {
    if (menu) menu->MusicaOnOff();
  });
  button(s, "CierraOpciones", box, {0.5f, 0.0f}, {0, 42}, {170, 52}, "Close", theme::ui().button, 24, [menu] {
    if (menu) menu->CierraOpciones();
  });
  return {&overlay, &box, &sound, &music};
}

qv::GameObject& loading(qv::Scene& s, qv::GameObject& canvas) {
  qv::GameObject& veil = ui::fill(s, "Loading", canvas, glm::vec4(0.20f, 0.10f, 0.18f, 0.55f));
  qv::GameObject& box = ui::rounded(s, "LoadingTarjeta", veil, {0.5f, 0.5f}, {0, 0}, {300, 100}, theme::ui().panel).gameObject();
  label(s, "LoadingTexto", box, {0.5f, 0.5f}, {0, 0}, {280, 60}, "Loading...", 30, theme::ui().button, true);
  return veil;
}

// [SECTION] the scene

qv::GameObject& rootCanvas(qv::Scene& s) { return ui::canvas(s, "Canvas").gameObject(); }

void camera(qv::Scene& s) {
  qv::GameObject& o = s.create("Main Camera");
  o.setTag(qv::Camera::kMainCameraTag);
  auto& cam = o.add<qv::Camera>();
  cam.setClearFlags(qv::CameraClear::SolidColor);
  cam.setBackgroundColor(theme::kBlush);
}

}  // namespace

void buildIntro(qv::Scene& s) {
  defaultLinks(s.engine());
  camera(s);
  qv::GameObject& music = s.create(std::string(menuini::Obj::Music));
  auto& src = music.add<qv::AudioSource>();
  src.setClip(s.engine().service<Sounds>().music(Music::Title));
  src.setLoop(true);
  src.setVolume(0.6f);
  src.setPlayOnAwake(true);

  qv::GameObject& menuObj = s.create("menuini");
  menuObj.add<qv::AudioSource>();
  menuini& menu = menuObj.add<menuini>();
  menu.Beep = s.engine().service<Sounds>().click();
  qv::Ref<menuini> ref(&menu);

  qv::GameObject& canvas = rootCanvas(s);
  backdrop(s, canvas);
  title(s, canvas);
  TitleCard c = card(s, canvas, ref);
  links(s, canvas, ref);
  Options o = options(s, canvas, ref);
  qv::GameObject& load = loading(s, canvas);

  menu.Nombretx = qv::Ref<qv::UiInputField>(c.name);
  menu.tSonido = qv::Ref<qv::UiToggle>(o.sound);
  menu.tMusica = qv::Ref<qv::UiToggle>(o.music);
  menu.PanelOpciones = qv::ObjectRef(o.panel);
  menu.PanelOscuro = qv::ObjectRef(o.overlay);
  menu.Loading = qv::ObjectRef(&load);
  addAdManager(s);
}

}  // namespace game
