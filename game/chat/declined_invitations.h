// The private-conversation invitations this player has declined, kept in the store so that an old
// invitation still in the conversation does not bring the panel back, in this visit or the next.
#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "game/chat/chat_keys.h"

namespace qv {
class Store;
}

namespace game {

class DeclinedInvitations {
 public:
  // Store key: one "inviter device id <tab> message ID" line per declined invitation, oldest first.
  static constexpr std::string_view kKey = keys::kInvitacionesRechazadas;
  static constexpr size_t kKept = 64;  // the oldest are forgotten: they have long left the server's window

  void load(const qv::Store& store);
  void save(qv::Store& store) const;

  bool contains(std::string_view inviter, std::string_view messageId) const;
  // False when it was already known. Ids with a tab or line break are remembered for this visit only.
  bool add(std::string_view inviter, std::string_view messageId);
  size_t size() const { return items_.size(); }

 private:
  struct Item {
    std::string inviter, messageId;
    bool storable = true;
  };
  std::deque<Item> items_;
};

}  // namespace game
