// The shop panel. The rows live in "Filas", drawn at half size inside the scrolling "Contenido", so the
// template's 144-unit row step is 72 canvas units on screen: three to four rows show at once at any size.
#include "game/scenes/shop_panel.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_text.h"
#include "game/assets/sounds.h"
#include "game/assets/textures.h"
#include "game/room/interface_estilo.h"
#include "game/shop/retrato.h"
#include "game/shop/tienda1.h"
#include "game/ui/theme.h"
#include "game/ui/ui_builders.h"

namespace game {
namespace {

using ui::element;
using ui::label;
using ui::rounded;

constexpr glm::vec4 kListBack{0.97f, 0.92f, 0.96f, 1.0f};
constexpr glm::vec4 kRowBack{1.0f, 1.0f, 1.0f, 0.96f};
constexpr glm::vec4 kStar{1.0f, 0.70f, 0.18f, 1.0f};  // the coin star, as on the room's coin pill

constexpr glm::vec2 kListSize{500.0f, 288.0f};
constexpr float kRowsScale = 0.5f;
constexpr glm::vec2 kRowSize{960.0f, 136.0f};  // in the rows' own units

// One row: picture, name, price, the buy-or-wear button, the worn mark and the "bought" cue.
qv::GameObject& rowTemplate(qv::Scene& s, qv::GameObject& rows, qv::Ref<tienda1> shop) {
  const UiTheme& look = theme::ui();
  qv::GameObject& row = rounded(s, "PTienda", rows, {0.5f, 1}, {0, -kRowSize.y / 2 - 4}, kRowSize, kRowBack).gameObject();
  row.get<qv::UiImage>()->raycastTarget = false;
  qv::UiImage& frame = rounded(s, "Marco", row, {0, 0.5f}, {76, 0}, {124, 124}, {0.99f, 0.95f, 0.90f, 1});
  frame.raycastTarget = false;
  qv::GameObject& pic = element(s, tienda1::kImage, row, {0, 0.5f}, {76, 0}, {116, 116});
  auto& img = pic.add<qv::UiImage>("", glm::vec4(1.0f));
  img.preserveAspect = true;
  img.raycastTarget = false;
  qv::UiText& name = label(s, tienda1::kText, row, {0, 0.5f}, {400, 22}, {440, 60}, "", 40, look.text);
  name.alignment = qv::TextAnchor::MiddleLeft;
  label(s, "Moneda", row, {0, 0.5f}, {172, -32}, {44, 44}, "\u2605", 38, kStar);
  qv::UiText& price = label(s, tienda1::kTxtPrize, row, {0, 0.5f}, {314, -32}, {230, 50}, "", 36, look.text);
  price.alignment = qv::TextAnchor::MiddleLeft;
  qv::GameObject& worn = rounded(s, tienda1::kPuesto, row, {0, 0.5f}, {122, 42}, {44, 44}, theme::kMintDeep).gameObject();
  worn.get<qv::UiImage>()->raycastTarget = false;
  label(s, "PuestoMarca", worn, {0.5f, 0.5f}, {0, 0}, {44, 44}, "\u2713", 32, glm::vec4(1.0f));
  worn.setActive(false);
  ui::button(s, tienda1::kBtnCompra, row, {1, 0.5f}, {-130, 0}, {220, 96}, "Buy", theme::kPeach, 38, [] {});
  qv::GameObject* btn = ui::findBelow(row, tienda1::kBtnCompra);
  // The template's handler: a copy of the row passes its own button, whose name is the item number.
  btn->get<qv::UiButton>()->onClick.add([shop](qv::UiButton& b) {
    if (shop) shop->BotonTiendaPulsado(&b.gameObject());
  });
  qv::UiText& cue = label(s, tienda1::kComprado, row, {1, 0.5f}, {-300, 0}, {120, 120}, "\u2605", 96, kStar);
  cue.gameObject().setActive(false);
  return row;
}

}  // namespace

tienda1& buildShopPanel(qv::Scene& s, qv::GameObject& panel, qv::GameObject& controller) {
  const UiTheme& look = theme::ui();
  tienda1& shop = controller.add<tienda1>();
  Sounds& sounds = s.engine().service<Sounds>();
  shop.Beep = sounds.click();
  shop.Moneda = sounds.sparkle();
  qv::Ref<tienda1> ref(&shop);

  // The balance, top left, and the message line under the title.
  qv::GameObject& coins = rounded(s, "PuntosTienda", panel, {0, 1}, {84, -30}, {132, 42}, theme::kPill).gameObject();
  label(s, "MonedaTienda", coins, {0, 0.5f}, {22, 1}, {32, 32}, "\u2605", 28, kStar);
  shop.PuntosTotales =
      qv::Ref<qv::UiText>(&label(s, "PuntosTotales", coins, {0.5f, 0.5f}, {12, 0}, {96, 38}, "", 21, look.text));
  shop.Mensaje = qv::Ref<qv::UiText>(
      &label(s, "Mensaje", panel, {0.5f, 1}, {0, -66}, {440, 28}, "", 19, look.text, false));

  // The column: a clipped, dragged view over "Contenido", which holds the rows at half size.
  qv::UiImage& list = rounded(s, "Lista", panel, {0.5f, 0.5f}, {0, -16}, kListSize, kListBack);
  list.raycastTarget = true;  // the view takes drags between the rows too
  qv::GameObject& view = list.gameObject();
  view.get<qv::UiRect>()->clipChildren = true;
  float contentHeight = (tienda1::kPasoFila * 23.0f + 8.0f) * kRowsScale;
  qv::GameObject& content = s.create("Contenido", &view);
  auto& cr = content.add<qv::UiRect>().place({0.5f, 1}, {0, 0}, {kListSize.x, contentHeight});
  cr.pivot = {0.5f, 1};
  qv::GameObject& rows = s.create("Filas", &content);
  auto& rr = rows.add<qv::UiRect>().place({0.5f, 1}, {0, 0}, {kListSize.x / kRowsScale, contentHeight / kRowsScale});
  rr.pivot = {0.5f, 1};
  rows.transform().setLocalScale({kRowsScale, kRowsScale, 1});
  auto& scroll = view.add<qv::UiScrollView>();
  scroll.content.set(&content);
  scroll.horizontal = false;

  shop.PTienda = qv::ObjectRef(&rowTemplate(s, rows, ref));
  return shop;
}

namespace {

constexpr int kPictureSize = 128;

// The objects each item's picture shows, by item number: a worn item or a companion by its name; a dress is
// the bodice and the skirt in that dress's pattern.
struct Figura {
  std::vector<const char*> piezas;
  int vestido = 0;  // 1..5: the dress's entry + 1 in the dress textures
};

const std::vector<Figura>& figuras() {
  static const std::vector<Figura> table = {
      {{"Gafas1"}},    {{"Gafas2"}},     {{"Gafas3"}},    {{"Sombrero1"}}, {{"Sombrero2"}},       {{"Sombrero3"}},
      {{"Sombrero4"}}, {{"Lazo"}},       {{"Falda"}},     {{"Chaquet"}},   {{"Vestido", "Falda"}, 1},
      {{"Vestido", "Falda"}, 2},         {{"Vestido", "Falda"}, 3},        {{"Espada"}},          {{"Arco"}},
      {{"Vestido", "Falda"}, 4},         {{"Orejas"}},    {{"Mascara"}},   {{"MascaraBio"}},      {{"totoro"}},
      {{"Vestido", "Falda"}, 5},         {{"dragon"}},    {{"gatito"}},
  };
  return table;
}

// The no-skirt item: the skirt under a red "not" sign.
void crossOut(qv::Image& img) {
  const glm::vec2 c(img.width() * 0.5f, img.height() * 0.5f);
  const float r = img.width() * 0.40f, w = img.width() * 0.045f;
  const qv::Rgba8 red = qv::toRgba8({0.90f, 0.22f, 0.30f, 0.92f});
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      glm::vec2 p = glm::vec2(x + 0.5f, y + 0.5f) - c;
      float ring = std::abs(glm::length(p) - r);
      float bar = std::abs(p.x + p.y) / std::sqrt(2.0f);  // the slash from the upper left
      if (ring < w || (bar < w && glm::length(p) < r)) img.setPixel(x, y, red);
    }
}

}  // namespace

void paintShopPictures(qv::Scene& s, qv::GameObject& controller) {
  auto* shop = controller.get<tienda1>();
  if (!shop) return;
  auto* estilo = controller.get<InterfaceEstilo>();
  qv::GameObject* her = s.findIncludingInactive("nirelle");
  Textures& textures = s.engine().service<Textures>();
  for (int i = 0; i < shop::kItems; ++i) {
    const Figura& f = figuras()[static_cast<size_t>(i)];
    std::string name = "shop/item" + std::to_string(i);
    // The library paints when the picture is first drawn: the paint holds what it needs by value, and the
    // objects weakly (a room gone by then gives an empty picture, never a dangling one).
    std::vector<std::pair<qv::ObjectRef, bool>> pieces;
    for (const char* piece : f.piezas) {
      qv::GameObject* o = her ? ui::findBelow(*her, piece) : nullptr;
      if (!o) o = s.findIncludingInactive(piece);  // a companion stands in the room
      pieces.emplace_back(qv::ObjectRef(o), std::string_view(piece) != "Vestido");
    }
    std::shared_ptr<qv::Material> dress;
    std::shared_ptr<qv::Texture> pattern;
    if (f.vestido > 0 && estilo && estilo->Ropa && f.vestido <= static_cast<int>(estilo->TexturasRopa.size())) {
      dress = estilo->Ropa;
      pattern = estilo->TexturasRopa[static_cast<size_t>(f.vestido - 1)];
    }
    const bool crossed = i == 8;
    textures.get(name, [pieces, dress, pattern, crossed] {
      shop::Retrato r;
      for (const auto& [ref, withChildren] : pieces) r.piezas.push_back({ref.get(), withChildren});
      if (dress && pattern) {
        r.texturas[dress.get()] = pattern;
        r.giro = 0.0f;
        r.inclina = 0.0f;
      }
      qv::Image img = shop::pintaRetrato(r, kPictureSize);
      if (img.empty()) img = qv::Image(kPictureSize, kPictureSize);
      if (crossed) crossOut(img);
      return img;
    });
    shop->imagenes[static_cast<size_t>(i)] = name;
  }
}

}  // namespace game
