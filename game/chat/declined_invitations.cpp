// Declined invitations: a short list in the store, read when the chat starts and written on each decline.
#include "game/chat/declined_invitations.h"

#include "engine/store/store.h"

namespace game {
namespace {

bool plain(std::string_view s) { return s.find_first_of("\t\n") == std::string_view::npos; }

}  // namespace

void DeclinedInvitations::load(const qv::Store& store) {
  items_.clear();
  std::string all = store.getString(kKey);
  size_t pos = 0;
  while (pos < all.size()) {
    size_t end = all.find('\n', pos);
    if (end == std::string::npos) end = all.size();
    std::string_view line(all.data() + pos, end - pos);
    size_t tab = line.find('\t');
    if (tab != std::string_view::npos) add(line.substr(0, tab), line.substr(tab + 1));
    pos = end + 1;
  }
}

void DeclinedInvitations::save(qv::Store& store) const {
  std::string all;
  for (const Item& it : items_) {
    if (!it.storable) continue;
    all += it.inviter;
    all += '\t';
    all += it.messageId;
    all += '\n';
  }
  store.setString(kKey, all);
}

bool DeclinedInvitations::contains(std::string_view inviter, std::string_view messageId) const {
  for (const Item& it : items_)
    if (it.inviter == inviter && it.messageId == messageId) return true;
  return false;
}

bool DeclinedInvitations::add(std::string_view inviter, std::string_view messageId) {
  if (contains(inviter, messageId)) return false;
  items_.push_back({std::string(inviter), std::string(messageId), plain(inviter) && plain(messageId)});
  while (items_.size() > kKept) items_.pop_front();
  return true;
}

}  // namespace game
