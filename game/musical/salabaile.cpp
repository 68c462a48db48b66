// The dance floor's controller. The points live here while the dance runs; the coins in the store change only
// at the dance's first end, by a read-modify-write of the stored balance.
#include "game/musical/salabaile.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/render/light.h"
#include "engine/store/store.h"
#include "engine/ui/ui_text.h"
#include "game/scenes/scene_names.h"
#include "game/state/store_keys.h"

namespace game {

const qv::MessageTable& salabaile::messages() const {
  static const auto table = qv::MessageTable::make<salabaile>({
      {Msg::RecibeEvento, &salabaile::RecibeEvento},  // int, from the dancer's face controller
      {Msg::HaPulsadoBoton, &salabaile::HaPulsadoBoton},
      {Msg::BotonPerdido, &salabaile::BotonPerdido},
      {Msg::Final, &salabaile::Final},  // from the dancer, at the end of every pass of the dance
      {Msg::PulsaSalir, &salabaile::PulsaSalir},
      {Msg::ApagaLuz, &salabaile::ApagaLuz},  // a delayed call after a flash
  });
  return table;
}

// [SECTION] life cycle

void salabaile::start() {
  puntos = 0;
  muestraPuntos();
  if (qv::GameObject* m = Mensajefin.get()) m->setActive(false);
  if (qv::GameObject* p = PanelLoading.get()) p->setActive(false);
  // The title's music setting, as the other scenes read it.
  qv::Store& store = engine().store();
  if (qv::GameObject* music = find(Obj::Music))
    if (auto* src = music->get<qv::AudioSource>(); src && store.has(keys::kMusica) && store.getInt(keys::kMusica) == 0)
      src->setMute(true);
}

void salabaile::update() {
  if (engine().input().backPressed()) PulsaSalir();
  // Coins a video pays while the end message shows join its total at once.
  if (qv::UiText* t = MonedasTotal.get(); t && pagado_) t->text = std::to_string(engine().store().getInt(keys::kPuntos));
}

// [SECTION] beats and points

void salabaile::RecibeEvento(int n) {
  log("RecibeEvento " + std::to_string(n));
  qv::GameObject* tpl = BotonPulsa.get();
  if (!tpl) return;
  qv::GameObject* parent = Zona.get();
  if (!parent && tpl->transform().parent()) parent = &tpl->transform().parent()->gameObject();
  qv::GameObject& copy = scene().clone(*tpl, parent);
  copy.setName(std::string(tpl->name()) + std::to_string(++creados_));
  copy.setActive(true);
}

void salabaile::HaPulsadoBoton() {
  if (qv::Light* l = luz.get()) l->setIntensity(kFlash);
  cancelInvoke(Msg::ApagaLuz);  // a flash lasts its full time after the latest hit
  invoke(Msg::ApagaLuz, kFlashSeconds);
  puntos += kHit;
  muestraPuntos();
}

void salabaile::BotonPerdido() {
  puntos = std::max(0, puntos - kMiss);
  muestraPuntos();
}

void salabaile::ApagaLuz() {
  if (qv::Light* l = luz.get()) l->setIntensity(kGlow);
}

void salabaile::muestraPuntos() {
  if (qv::UiText* t = CartelPuntos.get()) t->text = std::to_string(puntos);
}

// [SECTION] the end and leaving

void salabaile::Final() {
  // The dance loops and ends on every pass; only the first end pays, and none once the player has left.
  if (pagado_ || saliendo_) return;
  pagado_ = true;
  qv::Store& store = engine().store();
  // A balance near the top of the range stays there rather than wrapping round.
  int64_t sum = int64_t{store.getInt(keys::kPuntos)} + puntos;
  int coins = static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
  store.setInt(keys::kPuntos, coins);
  if (qv::UiText* t = MonedasGanadas.get()) t->text = "+" + std::to_string(puntos);
  if (qv::UiText* t = MonedasTotal.get()) t->text = std::to_string(coins);
  if (qv::GameObject* m = Mensajefin.get()) m->setActive(true);
  auto* src = gameObject().get<qv::AudioSource>();
  if (src && Monedas && src->isActiveAndEnabled()) src->playOneShot(Monedas);
}

void salabaile::PulsaSalir() {
  if (saliendo_) return;
  saliendo_ = true;
  if (qv::GameObject* p = PanelLoading.get()) p->setActive(true);
  engine().loadScene(scenes::kRoomIndex);
}

}  // namespace game
