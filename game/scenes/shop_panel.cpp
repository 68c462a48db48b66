// The shop panel. The rows live in "Filas", drawn at half size inside the scrolling "Contenido", so the
// template's 144-unit row step is 72 canvas units on screen: three to four rows show at once at any size.
#include "game/scenes/shop_panel.h"

#include "engine/core/engine.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_text.h"
#include "game/assets/sounds.h"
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

}  // namespace game
