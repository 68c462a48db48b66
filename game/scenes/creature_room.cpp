// The creature's place in the room and its buttons.
#include "game/scenes/creature_room.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/assets/mesh_builder.h"
#include "engine/audio/audio_clip.h"
#include "game/assets/palette.h"
#include "game/assets/room_objects.h"
#include "game/assets/sounds.h"
#include "game/creature/bixoprincipal.h"
#include "game/creature/creature_model.h"
#include "game/room/width_placement.h"
#include "game/scenes/room_scene.h"
#include "game/ui/status_button.h"
#include "game/ui/theme.h"
#include "game/ui/ui_builders.h"

namespace game {
namespace {

// The creature sits at the heroine's left (screen left), back far enough to stand whole above the advert banner,
// between the corner buttons and her skirt at 4:3 and clear of the companions' spots at her right. The chest
// stands on the wall shelf at her right, beside the flower pot.
constexpr glm::vec3 kCreatureAt{0.71f, 0.0f, -0.9f};
constexpr float kCreatureYaw = -20.0f;  // turned a little toward the middle of the room
constexpr glm::vec3 kChestAt{RoomObjectNames::kRightShelfX - 0.1f, RoomObjectNames::kRightShelfTop,
                             RoomObjectNames::kShelfZ + 0.02f};
constexpr float kChestScale = 0.7f;
// The bath button's middle. On wide canvases from the bottom-right corner: left of the right-hand column of
// buttons (142 wide from the edge), its value and level above it so that the group is no wider than its ring. On
// narrow ones (see kRoomWideFrom) from the top-right corner: heading the column, under the video button, its
// value and level at its left as the other needs have theirs at their right.
constexpr glm::vec2 kBathAt{-205.0f, 62.0f};
constexpr glm::vec2 kBathHigh{-80.0f, 90.0f - kNarrowBathBottom};

// A little toy chest: "Baul" (its collider) with the lid "Tapa" hinged at the back.
qv::GameObject& chest(qv::Scene& s) {
  qv::GameObject& baul = s.create(std::string(bixoprincipal::Obj::Baul));
  baul.transform().setPosition(kChestAt);
  baul.transform().setEulerAngles({0, -15, 0});
  baul.transform().setLocalScale(glm::vec3(kChestScale));
  baul.add<qv::BoxCollider>(glm::vec3(0.42f, 0.3f, 0.3f), glm::vec3(0, 0.15f, 0));
  auto wood = toonMaterial("BaulMadera", rgb(214, 150, 110));
  auto trim = toonMaterial("BaulBorde", rgb(250, 214, 120));
  qv::GameObject& box = s.create("BaulCaja", &baul);
  box.add<qv::MeshRenderer>(qv::primitives::box({0.4f, 0.24f, 0.28f}), wood);
  box.transform().setLocalPosition({0, 0.12f, 0});
  qv::GameObject& band = s.create("BaulBanda", &baul);
  band.add<qv::MeshRenderer>(qv::primitives::box({0.41f, 0.04f, 0.29f}), trim);
  band.transform().setLocalPosition({0, 0.2f, 0});
  qv::GameObject& lid = s.create("Tapa", &baul);
  lid.transform().setLocalPosition({0, 0.24f, -0.14f});
  qv::GameObject& top = s.create("TapaTabla", &lid);
  top.add<qv::MeshRenderer>(qv::primitives::box({0.42f, 0.06f, 0.3f}), wood);
  top.transform().setLocalPosition({0, 0.03f, 0.14f});
  qv::GameObject& clasp = s.create("TapaCierre", &lid);
  clasp.add<qv::MeshRenderer>(qv::primitives::box({0.06f, 0.07f, 0.02f}), trim);
  clasp.transform().setLocalPosition({0, 0.0f, 0.29f});
  return lid;
}

}  // namespace

void addRoomCreature(qv::Scene& s) {
  bixoprincipal& c = buildCareCreature(s, bixoprincipal::Obj::Room, kCreatureAt, 0.42f);
  c.transform().setEulerAngles({0, kCreatureYaw, 0});
  c.BotonesCompartidos = false;  // mood, food and sleep on the room's buttons are the heroine's
  c.Tapa = qv::ObjectRef(&chest(s));
  qv::Ref<bixoprincipal> ref(&c);

  qv::GameObject* canvas = require(s, kCanvasBotones);
  if (!canvas) return;
  const UiTheme& theme = Palette::ui();
  qv::GameObject* banyo = &ui::statusButton(s, *canvas, std::string(bixoprincipal::Obj::BtnBanyo), "Bath", -370,
                                            theme::kSky, s.engine().service<Sounds>().chime());
  auto* rootCanvas = canvas->get<qv::Canvas>();
  for (const char* name : {"BtnBanyo", "AroBanyo"})
    if (qv::GameObject* o = ui::findBelow(*canvas, name))
      WidthPlacement::add(*o, *rootCanvas, kRoomWideFrom, {{1, 1}, kBathHigh}, {{1, 0}, kBathAt});
  if (banyo) {
    auto place = [&](const char* name, glm::vec2 left, glm::vec2 above) {
      if (qv::GameObject* o = ui::findBelow(*banyo, name))
        WidthPlacement::add(*o, *rootCanvas, kRoomWideFrom, {{0, 0.5f}, left}, {{0.5f, 1}, above});
    };
    place("BarraBanyo", {-45.0f, -31.0f}, {0.0f, 17.0f});
    place("Info", {-52.0f, 0.0f}, {0.0f, 47.0f});
    if (qv::GameObject* info = ui::findBelow(*banyo, "Info"))
      if (auto* t = info->get<qv::UiText>()) t->alignment = qv::TextAnchor::MiddleCenter;
  }
  qv::UiImage& age = ui::rounded(s, "DiasVidaPanel", *canvas, {0, 1}, {262, -30}, {110, 40}, {1, 1, 1, 0.88f});
  age.raycastTarget = false;
  c.DiasVidaInfo = qv::Ref<qv::UiText>(&ui::label(s, "DiasVidaInfo", age.gameObject(), {0.5f, 0.5f}, {0, 0},
                                                  {116, 32}, "Day 0", 19, theme.text));

  // The care buttons, shown and hidden with a press on the bath button: above it, reaching left over the room;
  // under it at the right edge where it heads the column.
  const glm::vec2 careAbove{kBathAt.x - 85.0f, kBathAt.y + 150.0f};
  qv::GameObject& care = ui::rounded(s, "CuidadosVis", *canvas, {1, 0}, careAbove, {300, 66}, theme.panel).gameObject();
  WidthPlacement::add(care, *rootCanvas, kRoomWideFrom, {{1, 1}, {-158.0f, -kNarrowBathBottom - 39.0f}},
                      {{1, 0}, careAbove});
  using Handler = void (bixoprincipal::*)();
  struct Entry {
    const char* name;
    const char* caption;
    Handler handler;
    glm::vec4 colour;
  };
  const Entry entries[] = {
      {"BanioTotal", "Bath", &bixoprincipal::BanioTotal, {0.52f, 0.72f, 0.96f, 1}},
      {"RecibeMedicina", "Cure", &bixoprincipal::RecibeMedicina, {0.98f, 0.68f, 0.50f, 1}},
      {"RecibeMagia", "Magic", &bixoprincipal::RecibeMagia, {0.70f, 0.60f, 0.92f, 1}},
      {"GrabaEnNube", "Cloud", &bixoprincipal::GrabaEnNube, theme.accent},
  };
  for (size_t i = 0; i < std::size(entries); ++i) {
    Handler h = entries[i].handler;
    ui::button(s, entries[i].name, care, {0, 0.5f}, {40.0f + 73.0f * static_cast<float>(i), 0}, {68, 50},
               entries[i].caption, entries[i].colour, 15, [ref, h] {
                 if (ref) (ref.get()->*h)();
               });
  }
  care.setActive(false);
  qv::ObjectRef careRef(&care);
  if (banyo)
    if (auto* b = banyo->get<qv::UiButton>()) b->onClick.add([careRef] {
        if (qv::GameObject* p = careRef.get()) p->setActive(!p->activeSelf());
      });
  // What the cloud save said, for a few seconds.
  qv::UiText& notice = ui::label(s, "NubeAviso", *canvas, {0.5f, 0}, {0, 24}, {420, 34}, "", 20, theme.text, false);
  c.NubeAviso = qv::Ref<qv::UiText>(&notice);
}

}  // namespace game
