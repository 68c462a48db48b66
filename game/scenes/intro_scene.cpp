// The "intro" scene: Nirelle standing by a pastel title card with the name field and the play button, the chat and match-three
// ways in, the options panel with its two toggles over a fading dark overlay, six link buttons, the loading
// indicator, the menu's click source and the background music on "MusicaFondo".
//
// [SECTION] links
// [SECTION] retained-UI helpers
// [SECTION] parts of the title
// [SECTION] the scene
#include "game/scenes/intro_scene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/primitives.h"
#include "engine/store/store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_toggle.h"
#include "game/ads/ad_manager.h"
#include "game/assets/heroine_model.h"
#include "game/assets/palette.h"
#include "game/assets/sounds.h"
#include "game/ui/pointer_listener.h"
#include "game/room/interface.h"
#include "game/room/room_keys.h"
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
  // Hearts, stars and notes scattered along the sides, clear of the title and the card.
  struct Deco {
    glm::vec2 at;
    const char* glyph;
    int size;
    glm::vec4 colour;
  };
  const glm::vec4 rose{0.96f, 0.55f, 0.66f, 0.55f}, lemon{1.0f, 0.78f, 0.35f, 0.7f}, lilac{0.66f, 0.56f, 0.90f, 0.5f};
  const Deco decos[] = {
      {{0.06f, 0.90f}, "\u2665", 54, rose},  {{0.30f, 0.80f}, "\u2605", 30, lemon}, {{0.72f, 0.90f}, "\u266a", 40, lilac},
      {{0.92f, 0.74f}, "\u2661", 46, rose},  {{0.82f, 0.88f}, "\u2606", 26, lemon}, {{0.95f, 0.52f}, "\u2605", 34, lemon},
      {{0.80f, 0.64f}, "\u2661", 34, rose},  {{0.90f, 0.28f}, "\u266a", 44, lilac}, {{0.22f, 0.93f}, "\u2606", 22, lilac},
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
  // The chat sits in the top corner, as the options do in the other: the left side is Nirelle's.
  button(s, "BtnChat", canvas, {0.0f, 1.0f}, {84, -34}, {132, 44}, "Chat", theme::kLilac, 20, [menu] {
    if (menu) menu->BtnChat();
  });
  button(s, "BtnConectatres", canvas, {0.5f, 0.5f}, {270, -36}, {150, 58}, "Match 3", theme::ui().accent, 24, [menu] {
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
  const float width = 108.0f, gap = 6.0f;  // the row fits a 4:3 window too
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

// Keeps Nirelle half-way between the window's left edge and the card, whatever the window's shape: the card
// scales with the canvas, the 3D view with the height alone.
class TitleStage : public qv::Behaviour {
 public:
  qv::ObjectRef card;
  void lateUpdate() override {
    auto* ui = engine().system<qv::UiSystem>();
    const qv::Camera* cam = qv::Camera::main(engine());
    qv::GameObject* box = card.get();
    if (!ui || !cam || !box) return;
    std::optional<qv::UiArea> r = ui->screenRect(*box);
    if (!r || (r->x == lastCardX_ && r->width == lastCardWidth_)) return;
    lastCardX_ = r->x;
    lastCardWidth_ = r->width;
    // Her full size first, then as much of it as the gap holds (a narrow window shrinks her a little).
    transform().setLocalScale(glm::vec3(1.0f));
    glm::vec2 span = screenSpan(*cam);
    float gap = r->x, width = span.y - span.x;
    float k = width > gap * 0.86f && width > 0 ? gap * 0.86f / width : 1.0f;
    transform().setLocalScale(glm::vec3(k));
    span = screenSpan(*cam);
    glm::vec3 at = transform().position();
    float x0 = cam->worldToScreenPoint(at).x, x1 = cam->worldToScreenPoint(at + glm::vec3(1, 0, 0)).x;
    if (std::abs(x1 - x0) < 1e-3f) return;
    at.x += (gap * 0.5f - (span.x + span.y) * 0.5f) / (x1 - x0);
    transform().setPosition(at);
  }

 private:
  // The leftmost and rightmost pixel the camera shows of her.
  glm::vec2 screenSpan(const qv::Camera& cam) const {
    glm::vec2 out(1e9f, -1e9f);
    std::function<void(qv::GameObject&)> walk = [&](qv::GameObject& o) {
      if (!o.activeInHierarchy()) return;
      for (qv::Renderer* part : o.getAll<qv::Renderer>()) {
        qv::Bounds b = part->localBounds();
        glm::mat4 m = part->transform().localToWorld();
        for (int i = 0; i < 8; ++i) {
          glm::vec3 c = b.center + b.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
          float x = cam.worldToScreenPoint(glm::vec3(m * glm::vec4(c, 1.0f))).x;
          out = {std::min(out.x, x), std::max(out.y, x)};
        }
      }
      for (qv::Transform* c : o.transform().children()) walk(c->gameObject());
    };
    walk(gameObject());
    return out;
  }
  float lastCardX_ = -1.0f, lastCardWidth_ = -1.0f;
};

// Nirelle on the left of the card, in front of the blush wall and the warm floor, the camera as in her room.
qv::GameObject& stage(qv::Scene& s) {
  qv::GameObject& o = s.create("Main Camera");
  o.setTag(qv::Camera::kMainCameraTag);
  auto& cam = o.add<qv::Camera>();
  cam.setClearFlags(qv::CameraClear::SolidColor);
  cam.setBackgroundColor(theme::kBlush);
  cam.setFieldOfView(Interface::kFieldOfView);
  o.transform().setPosition({0.0f, 0.86f, 4.2f});
  o.transform().setEulerAngles({0.0f, 180.0f, 0.0f});  // looking along -z: world +x is the screen's left

  qv::GameObject& sun = s.create("Directional Light");
  auto& l = sun.add<qv::Light>(qv::LightType::Directional);
  l.setColor({1.0f, 0.97f, 0.93f, 1.0f});
  l.setIntensity(1.1f);
  sun.transform().setEulerAngles({40.0f, 155.0f, 0.0f});

  // The warm floor she stands on, reaching the horizon behind her.
  qv::GameObject& floor = s.create("FondoBajo");
  auto floorLook = qv::Material::create("FondoBajo", qv::ShaderKind::Unlit);
  floorLook->setColor(theme::kHaze);
  floor.add<qv::MeshRenderer>(qv::primitives::plane(1.0f, 4), floorLook);
  floor.transform().setLocalPosition({0.0f, 0.0f, -6.0f});
  floor.transform().setLocalScale({60.0f, 1.0f, 20.0f});

  // With the looks the player chose in the room, once there is a choice.
  HeroineLook look;
  const qv::Store& store = s.engine().store();
  if (store.has(keys::kPelo)) look.hairColour = store.getInt(keys::kPelo);
  qv::GameObject& her = buildHeroine(s, look);
  her.transform().setPosition({1.42f, 0.0f, 0.0f});
  her.transform().setEulerAngles({0.0f, 6.0f, 0.0f});  // facing the player, a touch towards the card
  return her;
}

}  // namespace

void buildIntro(qv::Scene& s) {
  defaultLinks(s.engine());
  qv::GameObject& her = stage(s);
  qv::GameObject& music = s.create(std::string(menuini::Obj::Music));
  auto& src = music.add<qv::AudioSource>();
  src.setClip(s.engine().service<Sounds>().musicSoon(Music::Title));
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
  her.add<TitleStage>().card = qv::ObjectRef(require(s, "Tarjeta"));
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
