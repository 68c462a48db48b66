// The ad manager's object and the watch-a-video buttons.
#include "game/ads/ad_manager.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_toggle.h"
#include "game/ads/boton_video.h"
#include "game/ads/menu.h"

namespace game {

namespace {

qv::GameObject& element(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor,
                        glm::vec2 pos, glm::vec2 size) {
  qv::GameObject& o = s.create(name, &parent);
  o.add<qv::UiRect>().place(anchor, pos, size).pivot = {0.5f, 0.5f};
  return o;
}

qv::UiText& caption(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 size,
                    const std::string& words, int fontSize, glm::vec4 colour) {
  auto& t = element(s, name, parent, {0.5f, 0.5f}, {0, 0}, size).add<qv::UiText>(words, fontSize);
  t.colour = colour;
  t.bold = true;
  t.alignment = qv::TextAnchor::MiddleCenter;
  t.raycastTarget = false;
  return t;
}

// "+150" on a golden badge with a coin, at the top centre, over the scenes' own canvases.
qv::GameObject& coinNotice(qv::Scene& s, qv::GameObject& manager) {
  qv::GameObject& canvasObj = s.create("PuntosGanadosCanvas", &manager);
  auto& c = canvasObj.add<qv::Canvas>();
  c.referenceResolution = {800.0f, 480.0f};
  c.matchWidthOrHeight = 0.5f;
  // With the adverts' layer, which the window draws over the immediate-mode GUI (the memory game's end screen
  // is drawn there), but under the adverts themselves; it takes no pointer, so the GUI under it still hears taps.
  c.sortOrder = qv::Canvas::kOverlaySortOrder;
  canvasObj.add<qv::UiRect>().stretch();
  qv::GameObject& notice = element(s, "PuntosGanados", canvasObj, {0.5f, 1.0f}, {0, -58}, {250, 76});
  auto& back = notice.add<qv::UiImage>("", glm::vec4(1.0f, 0.86f, 0.35f, 0.97f));
  back.frame = "rounded";
  back.raycastTarget = false;
  auto& coin = element(s, "PuntosGanadosMoneda", notice, {0.0f, 0.5f}, {44, 0}, {50, 50}).add<qv::UiImage>(
      "", glm::vec4(0.98f, 0.70f, 0.18f, 1.0f));
  coin.frame = "rounded";
  coin.raycastTarget = false;
  caption(s, "PuntosGanadosMonedaTexto", coin.gameObject(), {50, 50}, "$", 28, glm::vec4(1.0f));
  auto& words = caption(s, "PuntosGanadosTexto", notice, {170, 70}, "+" + std::to_string(Menu::kReward), 38,
                        glm::vec4(0.45f, 0.25f, 0.05f, 1.0f));
  words.gameObject().get<qv::UiRect>()->anchoredPosition = {34, 0};
  notice.setActive(false);
  return notice;
}

// The options toggle "tAnuncios": on shows adverts, off stores "SinAnuncios" = 1 (no banner, no interstitial,
// no app-open advert; videos only when asked for). It shows the store's value whenever the panel opens.
class ToggleAnuncios : public qv::Behaviour {
 public:
  void onEnable() override {
    if (auto* t = gameObject().get<qv::UiToggle>())
      t->setIsOnWithoutNotify(engine().store().getInt(Menu::kNoAdsKey, 0) != 1);
  }
  static void changed(qv::Engine& engine, bool on) {
    engine.store().setInt(Menu::kNoAdsKey, on ? 0 : 1);
    engine.store().save();
    if (!on)
      if (qv::GameObject* ads = engine.find(Menu::kObjectName)) ads->send(Menu::kOcultaTodos);
  }
};

// The title's options panel gets a third row, made like the music row above it; the panel grows to hold it.
void optionsToggle(qv::Scene& s) {
  qv::GameObject* panel = s.findIncludingInactive("PanelOpciones");
  qv::GameObject* music = s.findIncludingInactive("tMusica");
  qv::GameObject* sound = s.findIncludingInactive("tSonido");
  if (!panel || !music || !sound || !music->get<qv::UiToggle>()) return;
  constexpr float kRow = 62.0f, kLift = 20.0f;
  panel->get<qv::UiRect>()->sizeDelta.y += kRow + 2 * kLift;
  for (qv::GameObject* row : {sound, music}) row->get<qv::UiRect>()->anchoredPosition.y += kLift;
  qv::GameObject& row = s.clone(*music, panel);
  row.setName("tAnuncios");
  for (qv::Transform* c : row.transform().children()) {
    qv::GameObject& part = c->gameObject();
    part.setName("tAnuncios" + part.name().substr(std::string_view("tMusica").size()));
    if (auto* t = part.get<qv::UiText>()) t->text = "Adverts";
  }
  row.get<qv::UiRect>()->anchoredPosition.y -= kRow;
  auto& toggle = *row.get<qv::UiToggle>();
  toggle.onValueChanged.clear();
  qv::Engine* engine = &s.engine();
  toggle.onValueChanged.add([engine](bool on) { ToggleAnuncios::changed(*engine, on); });
  row.add<ToggleAnuncios>();
}

}  // namespace

qv::GameObject& addAdManager(qv::Scene& scene) {
  qv::GameObject& obj = scene.create(std::string(Menu::kObjectName));
  Menu& menu = obj.add<Menu>();
  menu.PuntosGanados = qv::ObjectRef(&coinNotice(scene, obj));
  optionsToggle(scene);
  return obj;
}

qv::GameObject& addVideoButton(qv::Scene& scene, qv::GameObject& parent, std::string_view message,
                               glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, const std::string& words) {
  // A holder that stays active, so its keeper runs while the button is hidden.
  qv::GameObject& holder = scene.create(std::string(message) + "Soporte", &parent);
  holder.add<qv::UiRect>().stretch();
  qv::GameObject& b = element(scene, std::string(message), holder, anchor, pos, size);
  auto& back = b.add<qv::UiImage>("", glm::vec4(0.98f, 0.62f, 0.30f, 1.0f));
  back.frame = "rounded";
  std::string name(message);
  qv::Engine* engine = &scene.engine();
  b.add<qv::UiButton>().onClick.add([engine, name] {
    if (qv::GameObject* ads = engine->find(Menu::kObjectName)) ads->send(name);
  });
  caption(scene, name + "Texto", b, size, words, 18, glm::vec4(1.0f));
  holder.add<BotonVideo>().boton = qv::ObjectRef(&b);
  b.setActive(false);
  return b;
}

}  // namespace game
