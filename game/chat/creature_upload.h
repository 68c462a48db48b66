// The creature upload request to "apis/criatura.php?accion=grabajugador": its 21 values and their layout.
// The creature controller fills in its four live needs and sends url() with the web system.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {
class Store;
}

namespace game {

struct CreatureUpload {
  std::string cliente;      // the device's identifier, URL-encoded on the wire
  std::string nombre;       // "Nombre", URL-encoded on the wire
  int32_t nacimiento = 0;
  std::string colorojo;     // "ColorOjo", URL-encoded
  std::string colorpiel;    // "ColorPiel", URL-encoded
  int32_t sepojos = 0, tamojos = 0, aspecto = 0, forma = 0, piel = 0, boca = 0;
  int32_t estado = 0, suenio = 0, suciedad = 0, comida = 0;  // the creature's own values, not the store's
  int32_t monedas = 0, fondo = 0, fondoactual = 0, props = 0, propactual = 0;
  std::string facebookid;   // "FaceBookId", URL-encoded like every other text

  // Every stored value (absent integers 0, absent texts empty); the four needs are left at 0 for the caller.
  static CreatureUpload fromStore(const qv::Store& store, std::string deviceId);

  // The whole request after `base` (which ends in "/"), parameters in their fixed order.
  std::string url(std::string_view base) const;
};

}  // namespace game
