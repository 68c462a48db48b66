// The "intro" scene: a pastel title card with the name field and the play button, the chat and match-three
// ways in, the options panel with its two toggles over a fading dark overlay, six link buttons, the loading
// indicator, the menu's click source and the background music on "MusicaFondo".
//
// [SECTION] look: colours and links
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
#include "game/room/pointer_listener.h"
#include "game/state/menuini.h"
#include "game/scenes/ui_builders.h"

namespace game {
namespace {

using ui::element;

// [SECTION] look: colours and links

// The game's pastel theme, with the title's own backdrop colours.
const UiTheme& theme() { return Palette::ui(); }
constexpr glm::vec4 kInkSoft{0.52f, 0.36f, 0.50f, 1.0f};
constexpr glm::vec4 kSky{1.0f, 0.87f, 0.91f, 1.0f};         // the backdrop's blush pink
constexpr glm::vec4 kHaze{1.0f, 0.94f, 0.88f, 1.0f};        // its warm lower band
constexpr glm::vec4 kLilac{0.70f, 0.60f, 0.92f, 1.0f};
constexpr glm::vec4 kPeach{0.98f, 0.68f, 0.50f, 1.0f};
constexpr glm::vec4 kField{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kCheckOff{0.90f, 0.84f, 0.90f, 1.0f};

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

qv::GameObject& fill(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec4 colour) {
  qv::GameObject& o = s.create(name, &parent);
  o.add<qv::UiRect>().stretch();
  o.add<qv::UiImage>("", colour);
  return o;
}

qv::UiText& label(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor, glm::vec2 pos,
                  glm::vec2 size, const std::string& words, int fontSize, glm::vec4 colour, bool bold = false) {
  return ui::label(s, name, parent, anchor, pos, size, words, fontSize, colour, bold);  // the title's texts are plain
}

// A rounded button with a white caption and the press effect; `handler` runs on click.
template <class F>
qv::UiButton& button(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor, glm::vec2 pos,
                     glm::vec2 size, const std::string& caption, glm::vec4 colour, int fontSize, F handler) {
  qv::GameObject& o = element(s, name, parent, anchor, pos, size);
  o.add<qv::UiImage>("", colour).frame = "rounded";
  auto& b = o.add<qv::UiButton>();
  b.onClick.add(handler);
  o.add<PointerListener>();
  qv::GameObject& shadow = s.create(name + "Sombra", &o);
  shadow.add<qv::UiRect>().place({0.5f, 0.5f}, {1.5f, -1.5f}, size);
  auto& st = shadow.add<qv::UiText>(caption, fontSize);
  st.colour = glm::vec4(0.0f, 0.0f, 0.0f, 0.18f);
  st.bold = true;
  st.alignment = qv::TextAnchor::MiddleCenter;
  st.raycastTarget = false;
  label(s, name + "Texto", o, {0.5f, 0.5f}, {0, 0}, size, caption, fontSize, glm::vec4(1.0f), true);
  return b;
}

// A toggle: a rounded box with a check mark inside, and its caption to the right.
qv::UiToggle& toggle(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 pos,
                     const std::string& caption) {
  qv::GameObject& row = element(s, name, parent, {0.5f, 0.5f}, pos, {300, 54});
  row.add<qv::UiImage>("", glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
  auto& t = row.add<qv::UiToggle>();
  ui::rounded(s, name + "Caja", row, {0.0f, 0.5f}, {30, 0}, {46, 46}, kCheckOff).raycastTarget = false;
  qv::UiImage& check = ui::rounded(s, name + "Marca", row, {0.0f, 0.5f}, {30, 0}, {30, 30}, theme().button);
  check.raycastTarget = false;
  t.graphic = qv::UiLink(&check.gameObject());
  t.refreshGraphic();
  qv::UiText& l = label(s, name + "Texto", row, {0.0f, 0.5f}, {170, 0}, {220, 46}, caption, 24, theme().text, true);
  l.alignment = qv::TextAnchor::MiddleLeft;
  return t;
}

// [SECTION] parts of the title

void backdrop(qv::Scene& s, qv::GameObject& canvas) {
  fill(s, "Fondo", canvas, kSky).get<qv::UiImage>()->raycastTarget = false;
  qv::GameObject& band = s.create("FondoBajo", &canvas);
  auto& r = band.add<qv::UiRect>();
  r.anchorMin = {0.0f, 0.0f};
  r.anchorMax = {1.0f, 0.38f};
  r.sizeDelta = {0.0f, 0.0f};
  band.add<qv::UiImage>("", kHaze).raycastTarget = false;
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
  label(s, "Titulo", canvas, {0.5f, 1.0f}, {0, -68}, {700, 90}, "Quorvain", 66, theme().button, true);
  label(s, "Subtitulo", canvas, {0.5f, 1.0f}, {0, -124}, {700, 30}, "Look after Nirelle, her room and her creature",
        20, kInkSoft);
}

struct TitleCard {
  qv::UiInputField* name;
};

TitleCard card(qv::Scene& s, qv::GameObject& canvas, qv::Ref<menuini> menu) {
  qv::GameObject& box = ui::rounded(s, "Tarjeta", canvas, {0.5f, 0.5f}, {0, -36}, {360, 204}, theme().panel).gameObject();
  label(s, "Pregunta", box, {0.5f, 1.0f}, {0, -32}, {330, 32}, "What is your name?", 22, theme().text, true);
  qv::GameObject& field = ui::rounded(s, "Nombretx", box, {0.5f, 1.0f}, {0, -84}, {300, 50}, kField).gameObject();
  auto& name = field.add<qv::UiInputField>();
  name.setCharacterLimit(20);
  name.fontSize = 24;
  name.alignment = qv::TextAnchor::MiddleCenter;
  name.textColour = theme().text;
  name.placeholder = "Your name";
  button(s, "BtnJugar", box, {0.5f, 0.0f}, {0, 48}, {220, 62}, "Play", theme().button, 32, [menu] {
    if (menu) menu->BtnJugar();
  });
  button(s, "BtnChat", canvas, {0.5f, 0.5f}, {-292, -36}, {150, 58}, "Chat", kLilac, 24, [menu] {
    if (menu) menu->BtnChat();
  });
  button(s, "BtnConectatres", canvas, {0.5f, 0.5f}, {292, -36}, {150, 58}, "Match 3", theme().accent, 24, [menu] {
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
    button(s, l.name, canvas, {0.5f, 0.0f}, {x, 34}, {width, 38}, l.caption, kPeach, 16, [menu, h] {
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
  button(s, "BtnOpciones", canvas, {1.0f, 1.0f}, {-84, -34}, {132, 44}, "Options", kLilac, 20, [menu] {
    if (menu) menu->BtnOpciones();
  });
  // Transparent to begin with: the menu fades it towards its dark colour while it shows.
  qv::GameObject& overlay = fill(s, "PanelOscuro", canvas, glm::vec4(0.0f, 0.0f, 0.0f, 0.0f));
  qv::GameObject& box = ui::rounded(s, "PanelOpciones", canvas, {0.5f, 0.5f}, {0, 0}, {360, 280}, theme().panel).gameObject();
  label(s, "OpcionesTitulo", box, {0.5f, 1.0f}, {0, -38}, {320, 44}, "Options", 32, theme().button, true);
  qv::UiToggle& sound = toggle(s, "tSonido", box, {0, 34}, "Sound effects");
  qv::UiToggle& music = toggle(s, "tMusica", box, {0, -28}, "Music");
  sound.onValueChanged.add([menu](bool on) {
    if (menu) menu->SonidoOnOff(on);
  });
  music.onValueChanged.add([menu] {
    if (menu) menu->MusicaOnOff();
  });
  button(s, "CierraOpciones", box, {0.5f, 0.0f}, {0, 42}, {170, 52}, "Close", theme().button, 24, [menu] {
    if (menu) menu->CierraOpciones();
  });
  return {&overlay, &box, &sound, &music};
}

qv::GameObject& loading(qv::Scene& s, qv::GameObject& canvas) {
  qv::GameObject& veil = fill(s, "Loading", canvas, glm::vec4(0.20f, 0.10f, 0.18f, 0.55f));
  qv::GameObject& box = ui::rounded(s, "LoadingTarjeta", veil, {0.5f, 0.5f}, {0, 0}, {300, 100}, theme().panel).gameObject();
  label(s, "LoadingTexto", box, {0.5f, 0.5f}, {0, 0}, {280, 60}, "Loading...", 30, theme().button, true);
  return veil;
}

// [SECTION] the scene

qv::GameObject& rootCanvas(qv::Scene& s) {
  qv::GameObject& o = s.create("Canvas");
  auto& c = o.add<qv::Canvas>();
  c.referenceResolution = {800.0f, 480.0f};
  c.matchWidthOrHeight = 0.5f;
  return o;
}

void camera(qv::Scene& s) {
  qv::GameObject& o = s.create("Main Camera");
  o.setTag(qv::Camera::kMainCameraTag);
  auto& cam = o.add<qv::Camera>();
  cam.setClearFlags(qv::CameraClear::SolidColor);
  cam.setBackgroundColor(kSky);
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
