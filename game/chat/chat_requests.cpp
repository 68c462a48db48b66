// The five chat requests: typed text URL-encoded, identifiers and since-points verbatim, integers in decimal.
#include "game/chat/chat_requests.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "game/chat/url_codec.h"

namespace game {
namespace {

// Builds each request as one URL: start() lays down the base, the script and the action, then
// param() appends "&key=value" pairs in call order. Nothing is escaped on the way, so the public
// methods pass typed text through UrlCodec::encode themselves. No state is kept between calls, and
// sendTime() and decimal() prepare the numbers that need care.
std::string start(std::string_view base, std::string_view action) {
  std::string url(base);
  url += ChatRequests::kScript;
  url += "?accion=";
  url += action;
  return url;
}

void param(std::string& url, std::string_view key, std::string_view value) {
  url += '&';
  url += key;
  url += '=';
  url += value;
}

// Takes int and int32_t values too, by widening; the temporary string lives until the inner call
// has copied it into the URL.
void param(std::string& url, std::string_view key, int64_t value) { param(url, key, std::to_string(value)); }

// The private target rides only in private conversations.
void target(std::string& url, std::string_view destino) {
  if (!destino.empty()) param(url, "destino", destino);
}

}  // namespace

std::string ChatRequests::insertaCliente(std::string_view base, int lang, std::string_view nombre,
                                         std::string_view idtel, int32_t fecha, int online, float lat, float lon) {
  std::string url = start(base, "insertacliente");
  param(url, "lang", lang);
  param(url, "nombre", UrlCodec::encode(nombre));
  param(url, "idtel", idtel);
  param(url, "fecha", fecha);
  param(url, "online", online);
  param(url, "lat", decimal(lat));
  param(url, "lon", decimal(lon));
  return url;
}

std::string ChatRequests::recuperaClientes(std::string_view base, int lang) {
  std::string url = start(base, "recuperaclientes");
  param(url, "lang", lang);
  return url;
}

// With an empty `destino` the parameter is left out altogether, not sent as "destino=".
std::string ChatRequests::insertaMsg(std::string_view base, std::string_view nombre, std::string_view mensaje,
                                     std::string_view idtel, int32_t fecha, std::string_view destino, int lang) {
  std::string url = start(base, "insertamsg");
  param(url, "nombre", UrlCodec::encode(nombre));
  param(url, "mensaje", UrlCodec::encode(mensaje));
  param(url, "idtel", idtel);
  param(url, "fecha", fecha);
  target(url, destino);
  param(url, "lang", lang);
  return url;
}

std::string ChatRequests::recuperaMsg(std::string_view base, std::string_view destino, int lang) {
  std::string url = start(base, "recuperamsg");
  target(url, destino);
  param(url, "lang", lang);
  return url;
}

// Uses the same action as recuperaMsg(); only the added "fecha" and "ultid" ask for the later
// messages.
std::string ChatRequests::recuperaPendientes(std::string_view base, std::string_view fecha, std::string_view ultid,
                                             std::string_view destino, int lang) {
  std::string url = start(base, "recuperamsg");
  param(url, "fecha", fecha);
  param(url, "ultid", ultid);
  target(url, destino);
  param(url, "lang", lang);
  return url;
}

int32_t ChatRequests::sendTime(double seconds) {
  // Truncate toward zero first, then keep the low 32 bits: defined for any clock value, exact until 2038.
  if (!std::isfinite(seconds)) return 0;
  // The clamp stays inside the int64_t range, about 9.22e18, because casting a double beyond it is
  // undefined.
  auto whole = static_cast<int64_t>(std::trunc(std::clamp(seconds, -9.0e18, 9.0e18)));
  // Going through unsigned types makes the cut a plain modulo: 4294967301 becomes 5, and
  // 2147483648 becomes -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(whole)));
}

std::string ChatRequests::decimal(float v) {
  if (v == 0.0f || !std::isfinite(v)) return "0";  // also turns -0 into "0"
  char buf[32];
  // Without a format argument to_chars writes the shortest text that reads back as the same float,
  // always with a point whatever the locale: 0.1f gives "0.1".
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

}  // namespace game
