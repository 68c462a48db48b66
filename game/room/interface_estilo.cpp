// The room's styling. Every texture change checks its index against the scene's list: an index the list does
// not hold (a value stored by another build, a bad message) logs one line and leaves the picture as it is,
// and the index itself is kept, so nothing the player stored is lost.
//
// [SECTION] messages and the link from the controller
// [SECTION] hair
// [SECTION] eyes and skin
// [SECTION] the room's background
// [SECTION] the sword and the worn items
// [SECTION] helpers
#include "game/room/interface_estilo.h"

#include <climits>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "game/room/idle_changer.h"
#include "game/room/interface.h"
#include "game/room/room_keys.h"

namespace game {

// [SECTION] messages and the link from the controller

// "ColocaObjetos" and "CambiaEspada" are answered by the controller, which passes them on through the link;
// listing them here too would run them twice.
const qv::MessageTable& InterfaceEstilo::messages() const {
  static const auto table = qv::MessageTable::make<InterfaceEstilo>({
      {Msg::PulsaBotonPelo, &InterfaceEstilo::PulsaBotonPelo},
      {Msg::CambiaColorPelo, &InterfaceEstilo::CambiaColorPelo},
      {Msg::PulsaBotonPeloCorto, &InterfaceEstilo::PulsaBotonPeloCorto},
      {Msg::BtnPeloCorto, &InterfaceEstilo::BtnPeloCorto},
      {Msg::BtnPeloLargo, &InterfaceEstilo::BtnPeloLargo},
      {Msg::BtnPeloMedio, &InterfaceEstilo::BtnPeloMedio},
      {Msg::BtnPeloFlequillo, &InterfaceEstilo::BtnPeloFlequillo},
      {Msg::BtnPeloCasco, &InterfaceEstilo::BtnPeloCasco},
      {Msg::BtnPeloElfo, &InterfaceEstilo::BtnPeloElfo},
      {Msg::AjustaMelena, &InterfaceEstilo::AjustaMelena},
      {Msg::OcultaFlequillo, &InterfaceEstilo::OcultaFlequillo},
      {Msg::PulsaBotonOjos, &InterfaceEstilo::PulsaBotonOjos},
      {Msg::CambiaPiel, &InterfaceEstilo::CambiaPiel},
      {Msg::PulsaBotonPaisaje, &InterfaceEstilo::PulsaBotonPaisaje},
      {Msg::AjustaPaisaje, &InterfaceEstilo::AjustaPaisaje},
      {Msg::AsignaObjetos, &InterfaceEstilo::AsignaObjetos},
  });
  return table;
}

void InterfaceEstilo::Enlace::AplicaLooks(Interface& room) {
  if (auto* e = room.gameObject().get<InterfaceEstilo>()) e->AplicaLooks();
}

void InterfaceEstilo::Enlace::ColocaObjetos(Interface& room) {
  if (auto* e = room.gameObject().get<InterfaceEstilo>()) e->ColocaObjetos();
}

void InterfaceEstilo::Enlace::CambiaEspada(Interface& room, bool enmano) {
  if (auto* e = room.gameObject().get<InterfaceEstilo>()) e->CambiaEspada(enmano);
}

void InterfaceEstilo::awake() {
  if (!room()) log("InterfaceEstilo: no room controller on " + gameObject().name() + "; nothing will be styled");
}

// The looks the controller has just read from the store (or its initial settings), drawn in this order.
void InterfaceEstilo::AplicaLooks() {
  AjustaMelena();
  hairTexture();
  eyeTextures();
  applyTexture(Ropa, qv::Material::kMainTex, TexturasRopa, 0, "dress");
  AjustaPaisaje();
  swordAtRest();
}

// [SECTION] hair

namespace {

void show(const qv::ObjectRef& ref, bool on) {
  if (qv::GameObject* o = ref.get()) o->setActive(on);
}

// One step of a hair style: show or hide one piece, or every piece. A negative piece counts back from the
// number of pieces (-3 is n - 3), so the table holds for any number of pieces; steps run in order, and a
// piece named twice ends as its last step says.
constexpr int kEveryPiece = INT_MIN;
struct PieceStep {
  int piece;
  bool shown;
};
struct HairStyle {
  std::vector<PieceStep> steps;
  bool fringes;
};

const std::vector<HairStyle>& hairStyles() {
  static const std::vector<HairStyle> table = {
      {{{kEveryPiece, false}, {-3, true}, {4, false}}, true},                                   // 0 short
      {{{kEveryPiece, true}, {-3, false}, {4, false}, {5, false}}, true},                      // 1 long
      {{{kEveryPiece, true}, {-3, false}, {0, false}, {2, false}, {4, false}, {5, false}}, true},  // 2 medium
      {{{kEveryPiece, false}, {4, true}}, false},                                               // 3 fringe, helmet
      {{{kEveryPiece, false}, {5, true}}, false},                                               // 4 elf
  };
  return table;
}

void runStep(const PieceStep& step, const InterfaceEstilo::ObjectList& pieces) {
  int n = static_cast<int>(pieces.size());
  if (step.piece == kEveryPiece) {
    for (const qv::ObjectRef& p : pieces) show(p, step.shown);
    return;
  }
  int i = step.piece < 0 ? n + step.piece : step.piece;
  if (i >= 0 && i < n) show(pieces[static_cast<size_t>(i)], step.shown);
}

}  // namespace

void InterfaceEstilo::PulsaBotonPelo() {
  Interface* r = room();
  if (!r) return;
  swordAtRest();
  r->CamaraNormal();
  click();
  show(PanelColores, true);
  show(panelPelos, false);
}

void InterfaceEstilo::CambiaColorPelo(int cual) {
  Interface* r = room();
  if (!r) return;
  if (cual < 0 || cual >= static_cast<int>(ColorPelo.size())) {
    log("CambiaColorPelo: no hair colour " + std::to_string(cual) + " (" + std::to_string(ColorPelo.size()) +
        " listed)");
    return;
  }
  swordAtRest();
  click();
  r->Pelo = cual;
  hairTexture();
  if (qv::GameObject* her = find(Obj::Heroine)) her->send(IdleChanger::Msg::PonFeliz);
}

// Opening the style panel counts as short hair from now on, although the hair on screen stays as it is until
// a style is picked: leaving the room at once stores short hair.
void InterfaceEstilo::PulsaBotonPeloCorto() {
  Interface* r = room();
  if (!r) return;
  r->CamaraNormal();
  r->TipoPeloCorto = 0;
  click();
  show(panelPelos, true);
  show(PanelColores, false);
  swordAtRest();
}

void InterfaceEstilo::BtnPeloCorto() { pressStyle(0); }
void InterfaceEstilo::BtnPeloLargo() { pressStyle(1); }
void InterfaceEstilo::BtnPeloMedio() { pressStyle(2); }
void InterfaceEstilo::BtnPeloFlequillo() { pressStyle(3); }
void InterfaceEstilo::BtnPeloCasco() { pressStyle(3); }
void InterfaceEstilo::BtnPeloElfo() { pressStyle(4); }

void InterfaceEstilo::pressStyle(int style) {
  Interface* r = room();
  if (!r) return;
  click();
  r->TipoPeloCorto = style;
  AjustaMelena();
  engine().store().setInt(keys::kTipoPeloCorto, style);  // at once, not flushed
}

void InterfaceEstilo::AjustaMelena() {
  Interface* r = room();
  if (!r) return;
  OcultaFlequillo(true);
  int style = r->TipoPeloCorto;
  if (style < 0 || style >= kHairStyles) return;  // an unknown style leaves the pieces as they are
  const HairStyle& s = hairStyles()[static_cast<size_t>(style)];
  for (const PieceStep& step : s.steps) runStep(step, Pelucas);
  if (!s.fringes) OcultaFlequillo(false);
}

void InterfaceEstilo::OcultaFlequillo(bool si) {
  for (const qv::ObjectRef& f : Flequillos) show(f, si);
}

void InterfaceEstilo::hairTexture() {
  if (Interface* r = room()) applyTexture(Pelo, qv::Material::kMainTex, ColorPelo, r->Pelo, "hair colour");
}

// [SECTION] eyes and skin

void InterfaceEstilo::PulsaBotonOjos() {
  Interface* r = room();
  if (!r) return;
  if (qv::Camera* cam = qv::Camera::main(engine())) cam->setFieldOfView(kCloseUpFieldOfView);
  swordAtRest();
  r->BotonOjosPulsado = true;
  click();
  int next = r->Ojos + 1;
  // Past the last colour, or from an index the list never held, back to the first.
  if (next < 0 || next >= static_cast<int>(ColorIzq.size())) next = 0;
  r->Ojos = next;
  eyeTextures();
}

void InterfaceEstilo::eyeTextures() {
  Interface* r = room();
  if (!r) return;
  applyTexture(OjoIzq, qv::Material::kMainTex, ColorIzq, r->Ojos, "left eye colour");
  applyTexture(OjoDer, qv::Material::kMainTex, ColorDer, r->Ojos, "right eye colour");
}

void InterfaceEstilo::CambiaPiel(int color) {
  for (const TextureList* list : {&TexturasPiel, &TexturasRostro, &TexturasCejas})
    if (color < 0 || color >= static_cast<int>(list->size())) {
      log("CambiaPiel: no skin tone " + std::to_string(color));
      return;
    }
  PielEstilo = color;
  applyTexture(Piel, qv::Material::kMainTex, TexturasPiel, color, "skin");
  applyTexture(Rostro, qv::Material::kMainTex, TexturasRostro, color, "face");
  applyTexture(Cejas, qv::Material::kMainTex, TexturasCejas, color, "eyebrows");
}

// [SECTION] the room's background

void InterfaceEstilo::PulsaBotonPaisaje() {
  Interface* r = room();
  if (!r) return;
  swordAtRest();
  r->CamaraNormal();
  click();
  int next = r->Fondo + 1;
  if (next < 0 || next >= static_cast<int>(FondoTxt.size())) next = 0;
  r->Fondo = next;
  AjustaPaisaje();
}

// Backgrounds 11 and 12 are whole settings of their own; every other index paints the ordinary room.
void InterfaceEstilo::AjustaPaisaje() {
  Interface* r = room();
  if (!r) return;
  int fondo = r->Fondo;
  size_t set = fondo == 12 ? 2 : (fondo == 11 ? 1 : 0);
  if (set == 0) {
    applyTexture(Fondo, qv::Material::kMainTex, FondoTxt, fondo, "background");
    applyTexture(Suelo, qv::Material::kMainTex, SueloTxt, fondo, "floor");
    applyTexture(Suelo, "_BumpMap", AlfaSuelo, fondo, "floor normal map");
  }
  for (size_t i = 0; i < PaisajesObj.size(); ++i) show(PaisajesObj[i], i == set);
  // The room's music follows the stored setting each time the background is drawn; absent is off.
  if (qv::GameObject* m = find(Obj::Music))
    if (auto* src = m->get<qv::AudioSource>()) src->setMute(engine().store().getInt(keys::kMusica) != 1);
}

// [SECTION] the sword and the worn items

void InterfaceEstilo::CambiaEspada(bool enmano) {
  int espada = wardrobe("Espada");
  if (espada <= 0) return;  // not owned: the scene's state stays
  show(Espada2, false);
  show(Espada, false);
  if (espada == 3) show(enmano ? Espada2 : Espada, true);
}

namespace {

// One of a list worn: 1..n shows that entry, anything else none.
void wearOne(const InterfaceEstilo::ObjectList& list, int worn) {
  for (const qv::ObjectRef& o : list) show(o, false);
  if (worn >= 1 && worn <= static_cast<int>(list.size())) show(list[static_cast<size_t>(worn - 1)], true);
}

}  // namespace

// Each kind of item is touched only once something of that kind is owned; until then the objects keep the
// state the scene gave them. The jacket and the last group have no such guard.
void InterfaceEstilo::ColocaObjetos() {
  if (wardrobe("Gafas") > 0) wearOne(Gafas, wardrobe("GafaActual"));
  if (wardrobe("Sombreros") > 0) wearOne(Sombreros, wardrobe("SombreroActual"));
  if (wardrobe("Cintapelo") > 0) show(Lazo, wardrobe("Cintapelo") == 3);
  if (wardrobe("Falda") > 0) show(Falda, wardrobe("Falda") != 3);  // 3 is the no-skirt item worn
  if (wardrobe("Arco") > 0) show(Arco, wardrobe("Arco") == 3);
  show(Chaquet, wardrobe("Chaqueta") == 3);
  if (wardrobe("Vestidos") > 0) {
    applyTexture(Ropa, qv::Material::kMainTex, TexturasRopa, 0, "dress");
    int dress = wardrobe("VestidoActual");
    if (dress >= 1 && dress <= static_cast<int>(TexturasRopa.size()))
      applyTexture(Ropa, qv::Material::kMainTex, TexturasRopa, dress - 1, "dress");
  }
  const std::pair<const qv::ObjectRef*, const char*> placed[] = {
      {&Orejas, "Orejas"}, {&Mascara, "Mascara"}, {&MascaraBio, "MascaraBio"},
      {&totoro, "totoro"}, {&dragon, "dragon"},   {&gatito, "gatito"},
  };
  for (const auto& [object, key] : placed) show(*object, wardrobe(key) == 3);
}

void InterfaceEstilo::AsignaObjetos() {
  for (size_t i = 0; i < Objetos.size() && i < 5; ++i) show(Objetos[i], (RopaIdx & (1 << i)) == 0);
}

// [SECTION] helpers

Interface* InterfaceEstilo::room() const { return gameObject().get<Interface>(); }

void InterfaceEstilo::swordAtRest() {
  if (Interface* r = room()) r->CambiaEspada(false);
}

void InterfaceEstilo::click() {
  if (Interface* r = room()) r->SuenaBeep();
}

bool InterfaceEstilo::applyTexture(const std::shared_ptr<qv::Material>& material, std::string_view property,
                                   const TextureList& list, int index, std::string_view what) const {
  if (index < 0 || index >= static_cast<int>(list.size())) {
    log("InterfaceEstilo: no " + std::string(what) + " " + std::to_string(index) + " (" +
        std::to_string(list.size()) + " listed); kept the one shown");
    return false;
  }
  if (material) material->setTexture(property, list[static_cast<size_t>(index)]);
  return true;
}

int InterfaceEstilo::wardrobe(std::string_view key) const { return engine().store().getInt(key); }

}  // namespace game
