// The shop panel's controller, on the room's "Interface" beside the room controller: it writes the first
// coins and the wardrobe keys at the room's start, builds one row per catalogue item from the template
// PTienda, and buys, wears and places items, asking the room to show the result at once (ColocaObjetos).
#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "game/shop/catalogo.h"

namespace qv {
class AudioClip;
class UiText;
}  // namespace qv

namespace game {

class tienda1 : public qv::Behaviour {
 public:
  // The messages it answers ("RefrescaPuntos" and "TiendaOculta" come from the room as the panel opens and
  // closes), and the room's own that it sends.
  struct Msg {
    static constexpr std::string_view RefrescaPuntos = "RefrescaPuntos";
    static constexpr std::string_view TiendaOculta = "TiendaOculta";
    static constexpr std::string_view BotonTiendaPulsado = "BotonTiendaPulsado";
    static constexpr std::string_view Fijar = "Fijar";
    static constexpr std::string_view CreaElementosTienda = "CreaElementosTienda";
    static constexpr std::string_view ColocaObjetos = "ColocaObjetos";  // to the room controller
  };
  static constexpr std::string_view kInterface = "Interface";
  static constexpr int kMonedasIniciales = 5000;
  static constexpr float kPasoFila = 144.0f;  // rows step down this far in the template parent's units
  static constexpr float kSenalSegundos = 1.2f;  // how long the "bought" cue shows
  // The children of a row the shop fills in.
  static constexpr const char* kText = "Text";
  static constexpr const char* kTxtPrize = "TxtPrize";
  static constexpr const char* kImage = "Image";
  static constexpr const char* kBtnCompra = "BtnCompra";
  static constexpr const char* kPuesto = "Puesto";      // the worn or placed mark
  static constexpr const char* kComprado = "Comprado";  // the short "bought" cue
  static constexpr glm::vec4 kNegro{0.0f, 0.0f, 0.0f, 1.0f};

  // --- tables, built with the controller and never changed ---
  const shop::Productos& productos = shop::productos();
  const shop::Frases& frases = shop::frases();
  const std::array<int, shop::kItems>& precios = shop::precios();
  std::array<std::string, shop::kItems> imagenes;  // texture names of the item pictures, set in the scene
  int idioma = shop::kEnglishRow;

  // --- set in the scene ---
  std::shared_ptr<qv::AudioClip> Beep;
  std::shared_ptr<qv::AudioClip> Moneda;  // the coin sound of a purchase
  qv::ObjectRef PTienda;
  qv::Ref<qv::UiText> Mensaje;
  qv::Ref<qv::UiText> PuntosTotales;
  glm::vec4 PrecioNormal{0.35f, 0.25f, 0.35f, 1.0f};
  glm::vec4 PrecioCorto{0.50f, 0.47f, 0.50f, 1.0f};  // a price the balance does not reach: lighter, still legible

  // --- state ---
  int Mispuntos = 0;
  std::string sError;
  bool Oculta = true;  // the panel is closed

  const qv::MessageTable& messages() const override;
  void start() override;
  void update() override;

  void RefrescaPuntos();
  void TiendaOculta(bool oculta);
  void BotonTiendaPulsado(qv::GameObject* boton);
  bool Compra(int item);
  void Fijar(int item);
  bool HayStock(int item) const;
  void CreaElementosTienda();

  // The rows built, by item number (empty before the shop starts).
  qv::GameObject* fila(int item) const;
  // The caption the row's button shows.
  std::string caption(int item) const;
  std::string buyCaption() const;
  std::string wearCaption() const;

 private:
  void play(const std::shared_ptr<qv::AudioClip>& clip);
  void fillRow(qv::GameObject& row, int item);
  void setCaption(qv::GameObject& boton, std::string_view words);
  void paintOwned(qv::GameObject& boton);
  // The looks that follow the store: owned rows dark, the worn mark, prices the balance does not reach.
  void marcaFilas();
  void showBought(int item);
  void colocaObjetos();

  std::vector<qv::ObjectRef> filas_;
  float senal_ = 0.0f;  // when the "bought" cue appeared; 0 when none shows
  qv::ObjectRef senalFila_;
};

}  // namespace game
