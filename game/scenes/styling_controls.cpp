// The heroine's styling in the room.
//
// [SECTION] look: colours and places
// [SECTION] the room's sets, objects and companions
// [SECTION] the styling controller and its lists
// [SECTION] retained-UI helpers
// [SECTION] the style buttons
// [SECTION] the colour and style panels
#include "game/scenes/styling_controls.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/assets/companion_figures.h"
#include "game/assets/heroine_model.h"
#include "game/assets/heroine_wear.h"
#include "game/assets/palette.h"
#include "game/assets/room_objects.h"
#include "game/assets/room_settings.h"
#include "game/assets/textures.h"
#include "game/room/interface.h"
#include "game/room/interface_estilo.h"
#include "game/room/width_placement.h"
#include "game/ui/pointer_listener.h"
#include "game/scenes/room_scene.h"
#include "game/scenes/companions.h"
#include "game/ui/theme.h"
#include "game/ui/ui_builders.h"

namespace game {
namespace {

using ui::button;
using ui::element;
using ui::label;

// [SECTION] look: colours and places


// Places in the buttons' canvas (800 x 480 reference matched half way, so from 716 x 537 units at 4:3 to
// 954 x 402 at 21:9, and 385 high with the advert banner up). The style buttons stand in a narrow column between
// the status buttons' value labels (which reach 200 units from the left, and 214 while a new value pops them up)
// and the heroine's face, and end above the games panel's top edge. At 4:3 the column covers the tips of her
// long hair. The panels open as a sheet down the right edge, from under the way out to the bottom, over the
// heroine's pose buttons and the games and shop buttons, which wait while she is styled: the needs at the left
// and the bath's value and level beside the right-hand column stay in sight, and so does her hair.
constexpr float kColumnX = 240.0f;
constexpr glm::vec2 kColumnButton{50.0f, 38.0f};
constexpr float kColumnTop = -76.0f, kColumnStep = -44.0f;
constexpr float kPanelWidth = 138.0f;  // over the whole right-hand column, right of the video button and of the bath's value
constexpr float kPanelMargin = 8.0f, kPanelTop = 62.0f;
constexpr glm::vec2 kSwatch{38.0f, 38.0f};
constexpr float kSwatchStep = 42.0f;

// The ordinary room's wall in the room's world: sized so that the painted background, twice as wide as it
// is high, fills the view at every screen shape from 4:3 to 20:9.
constexpr glm::vec3 kWallAt{0.0f, 1.2f, -1.4f};
constexpr glm::vec3 kWallSize{6.4f, 3.2f, 1.0f};
constexpr glm::vec2 kFloorTiles{5.0f, 3.5f};
// The room's own pieces that make up its ordinary set, and the framed window that the painted backgrounds
// replace with one of their own (indoors) or with open sky.
const char* const kRoomPieces[] = {"Pared", "Suelo", "Alfombra"};
const char* const kWindowPieces[] = {"MarcoVentana", "Ventana", "CruzVentanaV", "CruzVentanaH"};

qv::ObjectRef refBelow(qv::GameObject* root, std::string_view name) {
  return qv::ObjectRef(root ? ui::findBelow(*root, name) : nullptr);
}

template <size_t N>
InterfaceEstilo::ObjectList listBelow(qv::GameObject* root, const std::array<std::string_view, N>& names) {
  InterfaceEstilo::ObjectList out;
  for (std::string_view n : names) out.push_back(refBelow(root, n));
  return out;
}

// [SECTION] the room's sets, objects and companions

struct RoomSet {
  qv::GameObject* set = nullptr;
  std::shared_ptr<qv::Material> background, floor;
  InterfaceEstilo::ObjectList objects;
};

// Gathers the room's wall, floor and rug under one set, which the background switch hides for the special
// settings, and gives the wall and the floor the textured materials the background switch changes.
RoomSet ordinaryRoom(qv::Scene& s) {
  Textures& t = s.engine().service<Textures>();
  RoomSet r;
  r.set = &s.create("Habitacion");
  for (const char* name : kRoomPieces)
    if (qv::GameObject* o = s.findIncludingInactive(name)) o->transform().setParent(&r.set->transform());
  for (const char* name : kWindowPieces)
    if (qv::GameObject* o = s.findIncludingInactive(name)) o->setActive(false);
  r.background = unlitMaterial("Fondo", qv::colors::white, t.background(0));
  r.floor = toonMaterial("Suelo", qv::colors::white, t.floor(0));
  r.floor->setTexture("_BumpMap", t.floorNormal(0));
  r.floor->setMainTextureScale(kFloorTiles);
  if (qv::GameObject* wall = ui::findBelow(*r.set, "Pared")) {
    wall->transform().setPosition(kWallAt);
    wall->transform().setLocalScale(kWallSize);
    if (auto* mr = wall->get<qv::MeshRenderer>()) mr->setSharedMaterial(r.background);
  }
  if (qv::GameObject* floor = ui::findBelow(*r.set, "Suelo"))
    if (auto* mr = floor->get<qv::MeshRenderer>()) mr->setSharedMaterial(r.floor);
  for (qv::GameObject* o : buildRoomObjects(s, r.set)) r.objects.emplace_back(o);
  return r;
}

// The dragon and the kitten, hidden until placed, at her right hand (world -x: the camera looks back along -z),
// across from the creature and the totoro at her left. The dragon now and then wanders further back; both its
// spots stand clear of the creature on the screen and of the buttons at every shape (at 4:3 the bath button
// heads the right-hand column to leave them the floor).
void companions(qv::Scene& s) {
  qv::GameObject& corner = s.create("PosDragon2");
  corner.transform().setPosition({-0.48f, 0.0f, -1.1f});
  addDragonCompanion(s, {-0.385f, 0.0f, -0.55f}, -20.0f, &corner);
  qv::GameObject& cat = buildGatito(s);
  cat.transform().setPosition({-0.95f, 0.0f, -0.75f});
  cat.transform().setLocalEulerAngles({0.0f, 25.0f, 0.0f});
  cat.setActive(false);
}

// [SECTION] the styling controller and its lists

template <class F>
InterfaceEstilo::TextureList textures(size_t count, F make) {
  InterfaceEstilo::TextureList out;
  for (size_t i = 0; i < count; ++i) out.push_back(make(static_cast<int>(i)));
  return out;
}

void heroineLooks(InterfaceEstilo& e, qv::Scene& s, qv::GameObject* her) {
  Textures& t = s.engine().service<Textures>();
  HeroineMaterials m = her ? heroineMaterials(*her) : HeroineMaterials{};
  e.Pelo = m.hair;
  e.ColorPelo = textures(Palette::hairColours().size(), [&](int i) { return t.hair(i); });
  e.OjoIzq = m.leftEye;
  e.OjoDer = m.rightEye;
  e.ColorIzq = textures(Palette::eyeColours().size(), [&](int i) { return t.eye(i, true); });
  e.ColorDer = textures(Palette::eyeColours().size(), [&](int i) { return t.eye(i, false); });
  e.Pelucas = listBelow(her, HeroineNames::kHairPieces);
  e.Flequillos = listBelow(her, HeroineNames::kFringes);
  e.Piel = m.skin;
  e.Rostro = m.face;
  e.Cejas = m.brows;
  size_t tones = Palette::skinTones().size();
  e.TexturasPiel = textures(tones, [&](int i) { return t.skin(i); });
  e.TexturasRostro = textures(tones, [&](int i) { return t.face(i); });
  e.TexturasCejas = textures(tones, [&](int i) { return t.brows(i); });
  e.Ropa = m.dress;
  e.TexturasRopa = textures(Palette::dressColours().size(), [&](int i) { return t.dress(i); });
}

void worn(InterfaceEstilo& e, qv::Scene& s, qv::GameObject* her) {
  e.Gafas = listBelow(her, WearNames::kGlasses);
  e.Sombreros = listBelow(her, WearNames::kHats);
  qv::ObjectRef* singles[] = {&e.Lazo, &e.Falda, &e.Chaquet, &e.Arco, &e.Espada, &e.Espada2, &e.Orejas, &e.Mascara,
                              &e.MascaraBio};
  static_assert(std::size(singles) == WearNames::kSingles.size());
  for (size_t i = 0; i < WearNames::kSingles.size(); ++i) *singles[i] = refBelow(her, WearNames::kSingles[i]);
  e.totoro = qv::ObjectRef(require(s, "totoro"));
  e.dragon = qv::ObjectRef(require(s, "dragon"));
  e.gatito = qv::ObjectRef(require(s, "gatito"));
}

void backgrounds(InterfaceEstilo& e, qv::Scene& s, const RoomSet& room) {
  Textures& t = s.engine().service<Textures>();
  size_t n = Palette::backdrops().size();
  e.Fondo = room.background;
  e.Suelo = room.floor;
  e.FondoTxt = textures(n, [&](int i) { return t.background(i); });
  e.SueloTxt = textures(n, [&](int i) { return t.floor(i); });
  e.AlfaSuelo = textures(n, [&](int i) { return t.floorNormal(i); });
  e.PaisajesObj = {qv::ObjectRef(room.set), qv::ObjectRef(&buildForestSetting(s)),
                   qv::ObjectRef(&buildStarlightSetting(s))};
  e.Objetos = room.objects;
}

// [SECTION] retained-UI helpers

// A full-screen layer inside the buttons' canvas drawn before (negative order) or after it, so that the
// canvas hides it with everything else when a screenshot is taken.
qv::GameObject& layer(qv::Scene& s, const std::string& name, qv::GameObject& canvas, int order) {
  qv::GameObject& o = s.create(name, &canvas);
  o.add<qv::UiRect>().stretch();
  auto& c = o.add<qv::Canvas>();
  c.overrideSorting = true;
  c.sortOrder = order;
  return o;
}

using Handler = std::function<void(InterfaceEstilo&)>;

std::function<void()> on(qv::Ref<InterfaceEstilo> e, Handler h) {
  return [e, h] {
    if (e) h(*e.get());
  };
}

// [SECTION] the style buttons

// Drawn under the rest of the canvas: the games panel, when it opens over the column, covers it.
void styleButtons(qv::Scene& s, qv::GameObject& canvas, qv::Ref<InterfaceEstilo> e) {
  qv::GameObject& column = layer(s, "EstiloBotones", canvas, -1);
  struct Entry {
    const char* name;
    const char* caption;
    glm::vec4 colour;
    void (InterfaceEstilo::*press)();
  };
  const Entry entries[] = {
      {"PulsaBotonPelo", "Hair", theme::kRose, &InterfaceEstilo::PulsaBotonPelo},
      {"PulsaBotonPeloCorto", "Style", theme::kPeach, &InterfaceEstilo::PulsaBotonPeloCorto},
      {"PulsaBotonOjos", "Eyes", theme::kSky, &InterfaceEstilo::PulsaBotonOjos},
      {"PulsaBotonPaisaje", "Room", theme::kMint, &InterfaceEstilo::PulsaBotonPaisaje},
  };
  for (size_t i = 0; i < std::size(entries); ++i) {
    const Entry& x = entries[i];
    float y = kColumnTop + kColumnStep * static_cast<float>(i);
    button(s, x.name, column, {0, 1}, {kColumnX, y}, kColumnButton, x.caption, x.colour, 14,
           on(e, [p = x.press](InterfaceEstilo& st) { (st.*p)(); }));
  }
}

// [SECTION] the colour and style panels

// A sheet down the right edge; its contents hang from its top.
qv::GameObject& card(qv::Scene& s, const std::string& name, qv::GameObject& parent, const std::string& title,
                     qv::Ref<InterfaceEstilo> e) {
  qv::GameObject& o = s.create(name, &parent);
  o.add<qv::UiRect>().pivot = {1, 1};
  auto sheet = [](float top) {
    return WidthPlacement::Place{{1, 0}, {-kPanelMargin, -top}, glm::vec2(1, 1), glm::vec2(kPanelWidth, -(top + kPanelMargin))};
  };
  // Under the bath button where it heads the right-hand column.
  if (qv::GameObject* buttons = require(s, kCanvasBotones))
    WidthPlacement::add(o, *buttons->get<qv::Canvas>(), kRoomWideFrom, sheet(kNarrowBathBottom + 6.0f), sheet(kPanelTop));
  o.add<qv::UiImage>("", Palette::ui().panel).frame = "rounded";
  // The title in the width the close button leaves.
  label(s, name + "Titulo", o, {0.5f, 1}, {-14, -20}, {90, 30}, title, 20, Palette::ui().button);
  qv::ObjectRef self(&o);
  button(s, name + "Cierra", o, {1, 1}, {-20, -20}, {30, 30}, "x", Palette::ui().button, 18, [e, self] {
    if (Interface* room = e ? e->gameObject().get<Interface>() : nullptr) room->SuenaBeep();
    if (qv::GameObject* p = self.get()) p->setActive(false);
  });
  o.setActive(false);
  return o;
}

// The x of the `i`th of `count` swatches in rows of three, a short last row centred.
float swatchX(size_t i, size_t count) {
  size_t row = i / 3, inRow = std::min<size_t>(3, count - row * 3);
  return kSwatchStep * (static_cast<float>(i % 3) - (static_cast<float>(inRow) - 1.0f) * 0.5f);
}

qv::GameObject& colourPanel(qv::Scene& s, qv::GameObject& parent, qv::Ref<InterfaceEstilo> e) {
  // One swatch per hair texture the controller holds, showing the texture itself: strands and gloss; three to a
  // row, the skin tones under them.
  const InterfaceEstilo::TextureList& hair = e->ColorPelo;
  const float rows = std::ceil(static_cast<float>(hair.size()) / 3.0f);
  const float skinTitle = -58.0f - kSwatchStep * rows + 8.0f, skinRow = skinTitle - 34.0f;
  qv::GameObject& p = card(s, "PanelColores", parent, "Hair", e);
  for (size_t i = 0; i < hair.size(); ++i) {
    int n = static_cast<int>(i);
    glm::vec2 at{swatchX(i, hair.size()), -58.0f - kSwatchStep * static_cast<float>(i / 3)};
    qv::GameObject& swatch = button(s, "CambiaColorPelo" + std::to_string(i), p, {0.5f, 1}, at, kSwatch, "",
                                    glm::vec4(1.0f), 0, on(e, [n](InterfaceEstilo& st) { st.CambiaColorPelo(n); }));
    swatch.get<qv::UiImage>()->texture = hair[i]->name();
  }
  label(s, "PanelColoresPiel", p, {0.5f, 1}, {0, skinTitle}, {130, 26}, "Skin", 18, Palette::ui().button);
  const size_t tones = Palette::skinTones().size();
  for (size_t i = 0; i < tones; ++i) {
    int n = static_cast<int>(i);
    glm::vec4 c(Palette::skinTone(n).base);
    button(s, "CambiaPiel" + std::to_string(i), p, {0.5f, 1}, {swatchX(i, tones), skinRow}, kSwatch, "", c, 0,
           on(e, [n](InterfaceEstilo& st) { st.CambiaPiel(n); }));
  }
  return p;
}

qv::GameObject& stylePanel(qv::Scene& s, qv::GameObject& parent, qv::Ref<InterfaceEstilo> e) {
  qv::GameObject& p = card(s, "panelPelos", parent, "Style", e);
  struct Entry {
    const char* name;
    const char* caption;
    void (InterfaceEstilo::*press)();
  };
  const Entry entries[] = {
      {"BtnPeloCorto", "Short", &InterfaceEstilo::BtnPeloCorto},
      {"BtnPeloLargo", "Long", &InterfaceEstilo::BtnPeloLargo},
      {"BtnPeloMedio", "Medium", &InterfaceEstilo::BtnPeloMedio},
      {"BtnPeloFlequillo", "Fringe", &InterfaceEstilo::BtnPeloFlequillo},
      {"BtnPeloCasco", "Helmet", &InterfaceEstilo::BtnPeloCasco},
      {"BtnPeloElfo", "Elf", &InterfaceEstilo::BtnPeloElfo},
  };
  const glm::vec4 colours[] = {theme::kRose, theme::kPeach, theme::kLilac, theme::kSky, theme::kMint, Palette::ui().button};
  // One column: two to a row, "Medium" broke in two at 4:3.
  for (size_t i = 0; i < std::size(entries); ++i) {
    glm::vec2 at{0.0f, -58.0f - 40.0f * static_cast<float>(i)};
    button(s, entries[i].name, p, {0.5f, 1}, at, {kPanelWidth - 20.0f, 34}, entries[i].caption, colours[i], 16,
           on(e, [f = entries[i].press](InterfaceEstilo& st) { (st.*f)(); }));
  }
  return p;
}

}  // namespace

void addStylingControls(qv::Scene& s) {
  qv::GameObject* room = require(s, Interface::Obj::Controller);
  if (!room) return;
  qv::GameObject* her = require(s, InterfaceEstilo::Obj::Heroine);
  RoomSet set = ordinaryRoom(s);
  companions(s);
  auto& e = room->add<InterfaceEstilo>();
  heroineLooks(e, s, her);
  worn(e, s, her);
  backgrounds(e, s, set);
  qv::GameObject* canvas = require(s, kCanvasBotones);
  if (!canvas) return;
  qv::Ref<InterfaceEstilo> ref(&e);
  styleButtons(s, *canvas, ref);
  qv::GameObject& panels = layer(s, "EstiloPaneles", *canvas, 1);
  e.PanelColores = qv::ObjectRef(&colourPanel(s, panels, ref));
  e.panelPelos = qv::ObjectRef(&stylePanel(s, panels, ref));
}

}  // namespace game
