// The worn items come with the heroine's model (art/lib/heroine_parts/wear.py), each modelled round its socket
// and riding the socket's bone. Here each is hung under its socket, so that it follows it and the room finds it
// there, and hidden until worn.
#include "game/assets/heroine_wear.h"

#include <functional>
#include <string>
#include <utility>

namespace game {

namespace {

qv::GameObject* findBelow(qv::GameObject& o, std::string_view name) {
  if (o.name() == name) return &o;
  for (qv::Transform* c : o.transform().children())
    if (qv::GameObject* g = findBelow(c->gameObject(), name)) return g;
  return nullptr;
}

}  // namespace

const std::vector<std::pair<std::string_view, std::string_view>>& wornItemSockets() {
  static const std::vector<std::pair<std::string_view, std::string_view>> table = {
      {"Gafas1", "SocketGafas"},       {"Gafas2", "SocketGafas"},       {"Gafas3", "SocketGafas"},
      {"Sombrero1", "SocketSombrero"}, {"Sombrero2", "SocketSombrero"}, {"Sombrero3", "SocketSombrero"},
      {"Sombrero4", "SocketSombrero"}, {"Lazo", "SocketLazo"},          {"Chaquet", "SocketChaqueta"},
      {"Arco", "SocketEspalda"},       {"Espada", "SocketCadera"},      {"Espada2", "SocketManoR"},
      {"Orejas", "SocketOrejas"},      {"Mascara", "SocketMascara"},    {"MascaraBio", "SocketMascara"}};
  return table;
}

void hangHeroineWear(qv::GameObject& heroine) {
  for (const auto& [item, socket] : wornItemSockets()) {
    qv::GameObject* i = findBelow(heroine, item);
    qv::GameObject* s = findBelow(heroine, socket);
    if (!i || !s) continue;  // the art test names every item and socket the model must have
    i->transform().setParent(&s->transform(), true);
    i->setActive(false);
  }
}

}  // namespace game
