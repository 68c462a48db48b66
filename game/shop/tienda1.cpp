// The shop. Every press starts from the stored balance, so the display never shows a stale one; buying
// flushes the store at once, wearing does not.
//
// [SECTION] messages and start
// [SECTION] the balance
// [SECTION] the rows
// [SECTION] buying and wearing
// [SECTION] the looks that follow the store
#include "game/shop/tienda1.h"

#include <charconv>
#include <functional>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/language.h"
#include "engine/store/store.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"

namespace game {

// [SECTION] messages and start

const qv::MessageTable& tienda1::messages() const {
  static const auto table = qv::MessageTable::make<tienda1>({
      {Msg::RefrescaPuntos, &tienda1::RefrescaPuntos},
      {Msg::TiendaOculta, &tienda1::TiendaOculta},
      {Msg::BotonTiendaPulsado, &tienda1::BotonTiendaPulsado},
      {Msg::Fijar, &tienda1::Fijar},
      {Msg::CreaElementosTienda, &tienda1::CreaElementosTienda},
  });
  return table;
}

void tienda1::start() {
  idioma = shop::filaIdioma(qv::parseLanguage(engine().platform().systemLanguage()));
  RefrescaPuntos();
  shop::iniciaClaves(engine().store());
  CreaElementosTienda();
}

void tienda1::update() {
  // Coins that arrive while the panel is open (a rewarded video under the list) show at once.
  if (!Oculta) {
    int stored = engine().store().getInt("puntos");
    if (stored != Mispuntos) {
      Mispuntos = stored;
      if (PuntosTotales) PuntosTotales->text = std::to_string(stored);
      marcaFilas();
    }
  }
  if (senal_ <= 0.0f || time().time - senal_ < kSenalSegundos) return;
  senal_ = 0.0f;
  if (qv::GameObject* cue = senalFila_.get()) cue->setActive(false);
}

// [SECTION] the balance

// The first coins: a store without "puntos" gets 5000.
void tienda1::RefrescaPuntos() {
  qv::Store& store = engine().store();
  if (!store.has("puntos")) store.setInt("puntos", kMonedasIniciales);
  Mispuntos = store.getInt("puntos");
  std::string shown = std::to_string(Mispuntos);
  if (Mensaje) Mensaje->text = shown;
  if (PuntosTotales) PuntosTotales->text = shown;
  marcaFilas();
}

// The room says whether the panel is hidden; the shop keeps it for the rows' looks and ends a cue on closing.
void tienda1::TiendaOculta(bool oculta) {
  Oculta = oculta;
  if (oculta) {
    senal_ = 0.0f;
    if (qv::GameObject* cue = senalFila_.get()) cue->setActive(false);
  }
}

// [SECTION] the rows

namespace {

qv::GameObject* below(qv::GameObject& root, std::string_view name) {
  if (root.name() == name) return &root;
  for (qv::Transform* c : root.transform().children())
    if (qv::GameObject* o = below(c->gameObject(), name)) return o;
  return nullptr;
}

template <class T>
T* partOf(qv::GameObject* row, std::string_view child) {
  qv::GameObject* o = row ? below(*row, child) : nullptr;
  return o ? o->get<T>() : nullptr;
}

// A button's name read as a whole decimal number; -1 when it is not one.
int itemOf(const qv::GameObject& boton) {
  const std::string& n = boton.name();
  int v = -1;
  auto r = std::from_chars(n.data(), n.data() + n.size(), v);
  return (r.ec == std::errc() && r.ptr == n.data() + n.size()) ? v : -1;
}

}  // namespace

void tienda1::CreaElementosTienda() {
  qv::GameObject* tpl = PTienda.get();
  if (!tpl) {
    log("tienda1: no row template PTienda; the shop has no rows");
    return;
  }
  qv::GameObject* parent = tpl->transform().parent() ? &tpl->transform().parent()->gameObject() : nullptr;
  auto* tplRect = tpl->get<qv::UiRect>();
  tpl->setActive(true);  // clones take the template's activity
  filas_.assign(shop::kItems, {});
  for (int i = 0; i < shop::kItems; ++i) {
    qv::GameObject& row = gameObject().scene().clone(*tpl, parent);
    row.setName("Fila" + std::to_string(i));
    row.transform().setLocalScale(tpl->transform().localScale());
    if (auto* r = row.get<qv::UiRect>(); r && tplRect)
      r->anchoredPosition = tplRect->anchoredPosition - glm::vec2(0.0f, kPasoFila * static_cast<float>(i));
    fillRow(row, i);
    filas_[static_cast<size_t>(i)] = qv::ObjectRef(&row);
  }
  tpl->setActive(false);
  marcaFilas();
}

void tienda1::fillRow(qv::GameObject& row, int item) {
  if (auto* t = partOf<qv::UiText>(&row, kText)) t->text = std::string(shop::nombre(idioma, item));
  if (auto* t = partOf<qv::UiText>(&row, kTxtPrize)) t->text = std::to_string(precios[static_cast<size_t>(item)]);
  if (auto* img = partOf<qv::UiImage>(&row, kImage)) img->texture = imagenes[static_cast<size_t>(item)];
  qv::GameObject* boton = below(row, kBtnCompra);
  if (!boton) return;
  if (HayStock(item)) {
    setCaption(*boton, wearCaption());
    paintOwned(*boton);
  } else {
    setCaption(*boton, buyCaption());
  }
  boton->setName(std::to_string(item));
}

void tienda1::setCaption(qv::GameObject& boton, std::string_view words) {
  std::function<void(qv::GameObject&)> walk = [&](qv::GameObject& o) {
    for (qv::Transform* c : o.transform().children()) {
      if (auto* t = c->gameObject().get<qv::UiText>()) t->text = std::string(words);
      walk(c->gameObject());
    }
  };
  walk(boton);
}

// An owned item's button turns black; its caption (not the faint shadow) turns white to read on it.
void tienda1::paintOwned(qv::GameObject& boton) {
  if (auto* img = boton.get<qv::UiImage>()) img->colour = kNegro;
  for (qv::Transform* c : boton.transform().children())
    if (auto* t = c->gameObject().get<qv::UiText>(); t && t->colour.a >= 0.5f) t->colour = glm::vec4(1.0f);
}

qv::GameObject* tienda1::fila(int item) const {
  return shop::valido(item) && static_cast<size_t>(item) < filas_.size() ? filas_[static_cast<size_t>(item)].get()
                                                                         : nullptr;
}

std::string tienda1::caption(int item) const {
  qv::GameObject* row = fila(item);
  qv::GameObject* boton = row ? below(*row, std::to_string(item)) : nullptr;
  auto* t = boton ? boton->getInChildren<qv::UiText>(true) : nullptr;
  return t ? t->text : std::string();
}

std::string tienda1::buyCaption() const { return std::string(frases[static_cast<size_t>(idioma)][shop::kComprar]); }
std::string tienda1::wearCaption() const { return std::string(frases[static_cast<size_t>(idioma)][shop::kFijar]); }

// [SECTION] buying and wearing

void tienda1::BotonTiendaPulsado(qv::GameObject* boton) {
  RefrescaPuntos();
  if (!boton) return;
  int item = itemOf(*boton);
  auto* label = boton->getInChildren<qv::UiText>(true);
  if (label && label->text == buyCaption()) {
    if (Compra(item)) {
      setCaption(*boton, wearCaption());
      paintOwned(*boton);  // owned at once, not at the next start
      showBought(item);
    }
    if (Mensaje) Mensaje->text = sError;
  } else {
    Fijar(item);
    if (Mensaje) Mensaje->text = std::string(shop::nombre(idioma, item));
  }
  marcaFilas();
}

bool tienda1::Compra(int item) {
  play(Beep);
  qv::Store& store = engine().store();
  int precio = shop::valido(item) ? precios[static_cast<size_t>(item)] : 0;
  Mispuntos = store.getInt("puntos") - precio;
  if (Mispuntos < 0) {
    sError = " need " + std::to_string(-Mispuntos);
    Mispuntos += precio;
    return false;
  }
  colocaObjetos();
  if (!shop::valido(item) || HayStock(item)) {
    // An item number no row has counts as owned: nothing is bought.
    sError = " " + std::string(frases[static_cast<size_t>(idioma)][shop::kLoTienes]);
    Mispuntos += precio;
    return false;
  }
  if (PuntosTotales) PuntosTotales->text = std::to_string(Mispuntos);
  sError.clear();
  store.setInt("puntos", Mispuntos);
  const shop::Guardado& g = shop::guardado(item);
  store.setInt(g.clave, g.grupo() ? (store.getInt(g.clave) | g.bit) : 1);
  store.save();
  play(Moneda);
  return true;
}

void tienda1::Fijar(int item) {
  play(Beep);
  if (shop::valido(item)) {
    qv::Store& store = engine().store();
    const shop::Guardado& g = shop::guardado(item);
    if (g.grupo())
      store.setInt(g.actual, store.getInt(g.actual) == g.numero ? 0 : g.numero);
    else
      store.setInt(g.clave, store.getInt(g.clave) == 3 ? 1 : 3);
  }
  colocaObjetos();
}

bool tienda1::HayStock(int item) const { return shop::tiene(engine().store(), item); }

void tienda1::colocaObjetos() {
  if (qv::GameObject* room = find(kInterface)) room->send(Msg::ColocaObjetos);
}

void tienda1::play(const std::shared_ptr<qv::AudioClip>& clip) {
  if (!clip) return;
  if (auto* s = gameObject().get<qv::AudioSource>(); s && s->isActiveAndEnabled()) s->playOneShot(clip);
}

// [SECTION] the looks that follow the store

void tienda1::marcaFilas() {
  const qv::Store& store = engine().store();
  int balance = store.getInt("puntos");
  for (int i = 0; i < static_cast<int>(filas_.size()); ++i) {
    qv::GameObject* row = fila(i);
    if (!row) continue;
    bool owned = HayStock(i);
    if (qv::GameObject* mark = below(*row, kPuesto)) mark->setActive(owned && shop::puesto(store, i));
    if (auto* price = partOf<qv::UiText>(row, kTxtPrize))
      price->colour = !owned && precios[static_cast<size_t>(i)] > balance ? PrecioCorto : PrecioNormal;
  }
}

void tienda1::showBought(int item) {
  if (qv::GameObject* old = senalFila_.get()) old->setActive(false);
  qv::GameObject* cue = fila(item) ? below(*fila(item), kComprado) : nullptr;
  senalFila_ = qv::ObjectRef(cue);
  if (!cue) return;
  cue->setActive(true);
  senal_ = static_cast<float>(time().time);
  if (senal_ <= 0.0f) senal_ = 1e-6f;
}

}  // namespace game
