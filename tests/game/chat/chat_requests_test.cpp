// The request layouts byte for byte, the send time and the float form.
#include <gtest/gtest.h>

#include <limits>
#include <limits>

#include "game/chat/chat_requests.h"

namespace game {
namespace {

// Pins the chat's request URLs by comparing whole strings, so parameter order, escaping and
// left-out parameters are covered together. The last two tests check number conversions on their
// own: clock seconds to a 32-bit integer, and floats to text. The base ends in a slash because the
// path is appended straight after it.
constexpr const char* kBase = "http://chat.test/";

TEST(ChatRequests, PublicPostOfRedFox) {
  EXPECT_EQ(ChatRequests::insertaMsg(kBase, "Red Fox", "hola!", "dev-A", 1700000000, "", 10),
            "http://chat.test/apis/apichat.php?accion=insertamsg&nombre=Red+Fox&mensaje=hola%21&idtel=dev-A"
            "&fecha=1700000000&lang=10");
}

TEST(ChatRequests, PrivatePostCarriesTheTargetVerbatimBeforeTheLanguage) {
  // The target already holds its plus sign; encoding it again would turn Red+Fox into Red%2bFox.
  // The message is encoded here, so "a b" becomes a+b.
  EXPECT_EQ(ChatRequests::insertaMsg(kBase, "Ana", "a b", "dev-A", 5, "Red+Fox", 34),
            "http://chat.test/apis/apichat.php?accion=insertamsg&nombre=Ana&mensaje=a+b&idtel=dev-A&fecha=5"
            "&destino=Red+Fox&lang=34");
}

TEST(ChatRequests, PresenceWithANonAsciiName) {
  // The ñ is two bytes in UTF-8, c3 b1, and each is escaped with lowercase hex digits.
  EXPECT_EQ(ChatRequests::insertaCliente(kBase, 34, "Muñeca", "dev-A", 1700000000, 1, 0.0f, 0.0f),
            "http://chat.test/apis/apichat.php?accion=insertacliente&lang=34&nombre=Mu%c3%b1eca&idtel=dev-A"
            "&fecha=1700000000&online=1&lat=0&lon=0");
  EXPECT_EQ(ChatRequests::insertaCliente(kBase, 0, "x", "d", -3, 0, -0.0f, 0.0f),
            "http://chat.test/apis/apichat.php?accion=insertacliente&lang=0&nombre=x&idtel=d&fecha=-3&online=0"
            "&lat=0&lon=0");
}

TEST(ChatRequests, FetchesAndPolls) {
  EXPECT_EQ(ChatRequests::recuperaClientes(kBase, 42), "http://chat.test/apis/apichat.php?accion=recuperaclientes&lang=42");
  EXPECT_EQ(ChatRequests::recuperaMsg(kBase, "", 10), "http://chat.test/apis/apichat.php?accion=recuperamsg&lang=10");
  EXPECT_EQ(ChatRequests::recuperaMsg(kBase, "k", 10),
            "http://chat.test/apis/apichat.php?accion=recuperamsg&destino=k&lang=10");
  // An empty target drops its parameter, but an empty date and last id stay in the URL as blank
  // values.
  EXPECT_EQ(ChatRequests::recuperaPendientes(kBase, "", "", "", 10),
            "http://chat.test/apis/apichat.php?accion=recuperamsg&fecha=&ultid=&lang=10");
  EXPECT_EQ(ChatRequests::recuperaPendientes(kBase, "2024-05-01 10:00:00.123", "41", "k", 7),
            "http://chat.test/apis/apichat.php?accion=recuperamsg&fecha=2024-05-01 10:00:00.123&ultid=41"
            "&destino=k&lang=7");
}

TEST(ChatRequests, IdentifiersAreNeverEncoded) {
  // The device id holds a space, an ampersand and an equals sign, so any escaping of it would
  // change the text searched for below.
  std::string url = ChatRequests::insertaMsg(kBase, "n", "m", "a b&c=d", 1, "x y", 1);
  EXPECT_NE(url.find("&idtel=a b&c=d&"), std::string::npos);
  EXPECT_NE(url.find("&destino=x y&"), std::string::npos);
}

TEST(ChatRequests, SendTimeIsWholeSecondsTruncatedTowardZero) {
  // Converting a double outside the range of int32_t is undefined in C++, so the last three
  // results cannot be left to a plain cast. The edge is tight: 2147483647.5 truncates to the
  // largest value, while 2147483648.0 no longer fits.
  struct Case {
    double seconds;
    int32_t expected;
  } cases[] = {
      {0.0, 0},
      {1700000000.9, 1700000000},
      {-1.5, -1},
      {2147483647.5, 2147483647},
      {2147483648.0, std::numeric_limits<int32_t>::min()},  // the 32-bit field wraps in 2038
      {std::numeric_limits<double>::quiet_NaN(), 0},         // a clock reading that is not a number
      {std::numeric_limits<double>::infinity(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ChatRequests::sendTime(c.seconds), c.expected) << c.seconds;
}

TEST(ChatRequests, FloatsInShortestForm) {
  EXPECT_EQ(ChatRequests::decimal(0.0f), "0");
  // Negative zero equals zero but usually prints with its sign, which would put -0 in the URL.
  EXPECT_EQ(ChatRequests::decimal(-0.0f), "0");
  EXPECT_EQ(ChatRequests::decimal(1.5f), "1.5");
  EXPECT_EQ(ChatRequests::decimal(std::numeric_limits<float>::quiet_NaN()), "0");
}

}  // namespace
}  // namespace game
