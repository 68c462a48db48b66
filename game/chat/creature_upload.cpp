// The creature upload request: stored values in, one URL out.
#include "game/chat/creature_upload.h"

#include "engine/store/store.h"
#include "game/chat/url_codec.h"

namespace game {
namespace {

void param(std::string& url, std::string_view key, std::string_view value) {
  url += '&';
  url += key;
  url += '=';
  url += value;
}

void param(std::string& url, std::string_view key, int32_t value) { param(url, key, std::to_string(value)); }

}  // namespace

CreatureUpload CreatureUpload::fromStore(const qv::Store& store, std::string deviceId) {
  CreatureUpload u;
  u.cliente = std::move(deviceId);
  u.nombre = store.getString("Nombre");
  u.nacimiento = store.getInt("Nacimiento");
  u.colorojo = store.getString("ColorOjo");
  u.colorpiel = store.getString("ColorPiel");
  u.sepojos = store.getInt("SepOjos");
  u.tamojos = store.getInt("TamOjos");
  u.aspecto = store.getInt("Aspecto");
  u.forma = store.getInt("Forma");
  u.piel = store.getInt("Piel");
  u.boca = store.getInt("Boca");
  u.monedas = store.getInt("Monedas");
  u.fondo = store.getInt("Fondo");
  u.fondoactual = store.getInt("FondoActual");
  u.props = store.getInt("Props");
  u.propactual = store.getInt("PropActual");
  u.facebookid = store.getString("FaceBookId");
  return u;
}

std::string CreatureUpload::url(std::string_view base) const {
  std::string url(base);
  url += "apis/criatura.php?accion=grabajugador";
  param(url, "cliente", cliente);
  param(url, "nombre", UrlCodec::encode(nombre));
  param(url, "nacimiento", nacimiento);
  param(url, "colorojo", UrlCodec::encode(colorojo));
  param(url, "colorpiel", UrlCodec::encode(colorpiel));
  param(url, "sepojos", sepojos);
  param(url, "tamojos", tamojos);
  param(url, "aspecto", aspecto);
  param(url, "forma", forma);
  param(url, "piel", piel);
  param(url, "boca", boca);
  param(url, "estado", estado);
  param(url, "suenio", suenio);
  param(url, "suciedad", suciedad);
  param(url, "comida", comida);
  param(url, "monedas", monedas);
  param(url, "fondo", fondo);
  param(url, "fondoactual", fondoactual);
  param(url, "props", props);
  param(url, "propactual", propactual);
  param(url, "facebookid", facebookid);
  return url;
}

}  // namespace game
