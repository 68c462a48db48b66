// The creature upload request: stored values in, one URL out.
#include "game/chat/creature_upload.h"

#include "engine/store/store.h"
#include "game/chat/url_codec.h"
#include "game/chat/chat_keys.h"

namespace game {
namespace {

// Turns the stored creature into one upload URL in two steps. fromStore() copies the device
// identifier and the stored fields into a plain struct, the caller then sets estado, suenio,
// suciedad and comida, and url() writes everything out. param() appends values as they are, so
// url() encodes each text first, while integers need no encoding.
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
  // This is the creature's "Nombre"; the chat's nick lives under "nombre", a key that differs only
  // in its capital.
  u.nombre = store.getString(keys::kCriaturaNombre);
  u.nacimiento = store.getInt(keys::kNacimiento);
  u.colorojo = store.getString(keys::kColorOjo);
  u.colorpiel = store.getString(keys::kColorPiel);
  u.sepojos = store.getInt(keys::kSepOjos);
  u.tamojos = store.getInt(keys::kTamOjos);
  u.aspecto = store.getInt(keys::kAspecto);
  u.forma = store.getInt(keys::kForma);
  u.piel = store.getInt(keys::kPiel);
  u.boca = store.getInt(keys::kBoca);
  u.monedas = store.getInt(keys::kMonedas);
  u.fondo = store.getInt(keys::kCriaturaFondo);
  u.fondoactual = store.getInt(keys::kFondoActual);
  u.props = store.getInt(keys::kProps);
  u.propactual = store.getInt(keys::kPropActual);
  u.facebookid = store.getString(keys::kFaceBookId);
  return u;
}

// Reads the struct and changes nothing, so it can be called again after a field is updated. Needs
// the caller hasn't set go out as 0.
std::string CreatureUpload::url(std::string_view base) const {
  std::string url(base);
  // The action already opens the query with "?", so every param() that follows can start with "&".
  url += "apis/criatura.php?accion=grabajugador";
  param(url, "cliente", UrlCodec::encode(cliente));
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
  param(url, "facebookid", UrlCodec::encode(facebookid));
  return url;
}

}  // namespace game
