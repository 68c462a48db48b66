// The five chat requests to "apis/apichat.php": their query layouts, parameter order and encodings.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class ChatRequests {
 public:
  static constexpr std::string_view kScript = "apis/apichat.php";

  // Presence: announces this player and whether the app is in the foreground.
  static std::string insertaCliente(std::string_view base, int lang, std::string_view nombre,
                                    std::string_view idtel, int32_t fecha, int online, float lat, float lon);
  // The players in the chat.
  static std::string recuperaClientes(std::string_view base, int lang);
  // Posts a message; an empty `destino` is the public conversation.
  static std::string insertaMsg(std::string_view base, std::string_view nombre, std::string_view mensaje,
                                std::string_view idtel, int32_t fecha, std::string_view destino, int lang);
  // The whole conversation.
  static std::string recuperaMsg(std::string_view base, std::string_view destino, int lang);
  // What came after the message with this "fecha" and "ID" (both echoed as the server sent them).
  static std::string recuperaPendientes(std::string_view base, std::string_view fecha, std::string_view ultid,
                                        std::string_view destino, int lang);

  // Whole seconds since 1970-01-01 UTC, truncated toward zero and wrapped to 32 bits (the field's width).
  static int32_t sendTime(double utcSeconds);
  // A float parameter in its shortest decimal form: 0 is "0".
  static std::string decimal(float v);
};

}  // namespace game
