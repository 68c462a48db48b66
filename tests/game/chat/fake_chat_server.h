// Canned chat-server replies for the fake transport, and builders of reply entries as the server writes them.
#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/web/fake_transport.h"
#include "game/chat/url_codec.h"

namespace game::test {

struct Msg {
  std::string id, nombre, msg, idtel, destino;
};

// A message entry: names and texts URL-encoded, the rest as given; "fecha" and "fechacad" follow the ID.
inline nlohmann::ordered_json entry(const Msg& m) {
  return {{"ID", m.id},
          {"fecha", "f" + m.id},
          {"fechacad", "10:" + m.id},
          {"nombre", UrlCodec::encode(m.nombre)},
          {"msg", UrlCodec::encode(m.msg)},
          {"idtel", m.idtel},
          {"destino", m.destino}};
}

inline std::string messages(const std::vector<Msg>& list) {
  auto a = nlohmann::ordered_json::array();
  for (const Msg& m : list) a.push_back(entry(m));
  return a.dump();
}

inline std::string players(const std::vector<std::pair<std::string, std::string>>& list) {
  auto a = nlohmann::ordered_json::array();
  for (const auto& [nick, id] : list) a.push_back({{"nombre", UrlCodec::encode(nick)}, {"idtel", id}});
  return a.dump();
}

struct FakeChatServer {
  std::string conversation = "[]";  // "recuperamsg" without a since-point
  std::string players = "[]";
  std::deque<std::string> news;     // successive new-message polls; "[]" once used up
  double delay = 0.0;

  static std::shared_ptr<FakeChatServer> install(qv::FakeTransport& fake) {
    auto server = std::make_shared<FakeChatServer>();
    fake.setHandler([server](const std::string& url) -> std::optional<qv::FakeReply> {
      return qv::FakeReply::ok(server->reply(url), server->delay);
    });
    return server;
  }

  std::string reply(const std::string& url) {
    if (url.find("accion=recuperaclientes") != std::string::npos) return players;
    if (url.find("accion=recuperamsg&fecha=") != std::string::npos) {
      if (news.empty()) return "[]";
      std::string r = news.front();
      news.pop_front();
      return r;
    }
    if (url.find("accion=recuperamsg") != std::string::npos) return conversation;
    return "ok";
  }
};

}  // namespace game::test
