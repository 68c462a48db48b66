// The kitchen's controller. Coins are read from the store and written back at the moment they change; the food
// value lives in the class-wide field while the kitchen is open and is stored only on the way out.
#include "game/care/interfacecocina.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/store/store.h"
#include "engine/ui/ui_text.h"
#include "game/care/care_keys.h"
#include "game/care/foods.h"
#include "game/ui/botonvibra.h"
#include "game/scenes/scene_names.h"

namespace game {

// Connects the kitchen's buttons, the foods' messages and the store. A purchase goes from a Compra
// method through buy() to AjustaMonedas(), which decides whether it can be paid for. A meal
// arrives as AjustaComida with the food's name, raises mood in the store and food in the shared
// field, then refreshes the label through MuestraComida. awake() has to run before anything
// touches `shared_`, and BotonSalir() is what carries the food value back to the store.
const qv::MessageTable& interfacecocina::messages() const {
  static const auto table = qv::MessageTable::make<interfacecocina>({
      {Msg::AjustaComida, &interfacecocina::AjustaComida},
      {Msg::MuestraComida, &interfacecocina::MuestraComida},
      {Msg::BotonSalir, &interfacecocina::BotonSalir},
      {Msg::CompraLeche, &interfacecocina::CompraLeche},
      {Msg::CompraGalletas, &interfacecocina::CompraGalletas},
      {Msg::CompraCrema, &interfacecocina::CompraCrema},
      {Msg::CompraDonuts, &interfacecocina::CompraDonuts},
      {Msg::CompraCake, &interfacecocina::CompraCake},
      {Msg::CompraBurguer, &interfacecocina::CompraBurguer},
      {Msg::CompraSandw, &interfacecocina::CompraSandw},
  });
  return table;
}

// Done in awake() because start() and Comida() dereference the pointer without a check.
void interfacecocina::awake() { shared_ = &engine().service<ClassWide>().interfacecocina; }

void interfacecocina::start() {
  qv::Store& store = engine().store();
  if (qv::GameObject* l = Loading.get()) l->setActive(false);
  if (qv::GameObject* music = find(Obj::Music))
    if (auto* src = music->get<qv::AudioSource>(); src && store.has(keys::kMusica) && store.getInt(keys::kMusica) == 0)
      src->setMute(true);
  if (qv::UiText* t = MonedasInfo.get()) t->text = std::to_string(store.getInt(keys::kPuntos));
  // The stored value replaces whatever the shared field held from an earlier visit.
  shared_->Comida = store.getInt(keys::kComida);
  if (qv::UiText* t = ComidaInfo.get()) t->text = std::to_string(shared_->Comida);
}

void interfacecocina::update() {
  if (engine().input().backReleased()) BotonSalir();
}

// [SECTION] buying

void interfacecocina::CompraLeche() { buy(keys::kLeche); }
void interfacecocina::CompraGalletas() { buy(keys::kGalletas); }
void interfacecocina::CompraCrema() { buy(keys::kCrema); }
void interfacecocina::CompraDonuts() { buy(keys::kDonuts); }
void interfacecocina::CompraCake() { buy(keys::kCake); }
void interfacecocina::CompraBurguer() { buy(keys::kBurguer); }
void interfacecocina::CompraSandw() { buy(keys::kSandwich); }

// A negative result is the refusal signal, and it leaves store, label and sound untouched: 200
// coins against a cost of 250 gives -50. Spending the last coin gives 0, which is a success. A
// negative stored balance counts as 0.
int interfacecocina::AjustaMonedas(int cost) {
  qv::Store& store = engine().store();
  int balance = std::max(0, store.getInt(keys::kPuntos));
  int left = balance - cost;
  if (left < 0) return left;
  store.setInt(keys::kPuntos, left);
  if (qv::UiText* t = MonedasInfo.get()) t->text = std::to_string(left);
  BeepCash();
  return left;
}

// The payment comes first, so a refused purchase never adds stock. AjustaMonedas() sets the
// balance without saving; the single save() at the end covers both the coins and the new unit.
void interfacecocina::buy(std::string_view food) {
  if (AjustaMonedas(foodNamed(food).price) < 0) {
    log("No hay monedas");
    BeepFail();
    return;
  }
  qv::Store& store = engine().store();
  store.setInt(food, store.getInt(food) + 1);
  store.save();
}

// [SECTION] feeding

void interfacecocina::AjustaComida(const std::string& name) {
  Food food = foodNamed(name);
  qv::Store& store = engine().store();
  // Mood is raised from at least 0 and capped at 100: 97 plus the cake's bonus of 8 stays at 100.
  // It goes straight to the store, unlike the food value below.
  store.setInt(keys::kEstado, std::min(std::max(store.getInt(keys::kEstado), 0) + food.bonus, kFull));
  shared_->Comida = std::min(shared_->Comida + food.gain, kFull);
  MuestraComida(shared_->Comida);
}

// The label shows the argument, but the pulse follows the shared food value, so callers update
// that field first.
void interfacecocina::MuestraComida(int value) {
  qv::UiText* label = ComidaInfo.get();
  if (label) label->text = std::to_string(value);
  botonvibra* pulse = label ? label->gameObject().get<botonvibra>() : nullptr;
  if (shared_->Comida != kFull) {
    if (pulse) pulse->setEnabled(false);
    return;
  }
  // The pulse's enabled flag doubles as a memory of having been full: the sound plays only on the
  // change, and further calls at 100 stay silent.
  if (pulse && !pulse->enabled()) {
    pulse->setEnabled(true);
    BeepComida100();
  }
}

// [SECTION] leaving

void interfacecocina::BotonSalir() {
  // Both the button and the back key lead here; only the first call stores and loads.
  if (leaving_) return;
  leaving_ = true;
  qv::Store& store = engine().store();
  // Meals change only the shared field, so this write is what preserves the food value for the
  // next start().
  store.setInt(keys::kComida, shared_->Comida);
  store.save();
  soloBeep();
  if (qv::GameObject* p = PanelOscuro.get()) p->setActive(true);
  if (qv::GameObject* l = Loading.get()) l->setActive(true);
  engine().loadScene(scenes::kRoomIndex);
}

// [SECTION] sounds

void interfacecocina::soloBeep() { play(Beep); }
void interfacecocina::cerrarmenuBeep() { play(CerrarMenu); }
void interfacecocina::BeepFail() { play(CompraFail); }
void interfacecocina::BeepCash() { play(CompraOk); }
void interfacecocina::BeepComida100() { play(Comida100); }

void interfacecocina::play(const std::shared_ptr<qv::AudioClip>& clip) const {
  auto* src = gameObject().get<qv::AudioSource>();
  // A missing source, a missing clip or an inactive source means silence, so the sounds are
  // optional in the scene.
  if (src && clip && src->isActiveAndEnabled()) src->playOneShot(clip);
}

}  // namespace game
