// Reading a chat reply with nlohmann/json, guarded against malformed, oversized and deeply nested text.
#include "game/chat/json_list.h"

#include <nlohmann/json.hpp>

namespace game {
namespace {

using Json = nlohmann::ordered_json;

std::string asText(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  // Replies are texts by contract; a number or flag that slips through still reads as what it says.
  return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

JsonList::Entry readEntry(const Json& v) {
  JsonList::Entry e;
  if (!v.is_object()) return e;  // an entry that is not an object has no keys: every value reads empty
  e.reserve(v.size());
  for (auto it = v.begin(); it != v.end(); ++it) e.emplace_back(it.key(), asText(it.value()));
  return e;
}

}  // namespace

bool JsonList::tooDeep(std::string_view text) {
  // nlohmann recurses while it frees a tree: refuse pathological nesting before parsing.
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

JsonList JsonList::parse(std::string_view text) {
  JsonList list;
  // nlohmann stops at a NUL byte and would take "[]\0anything" for a list; JSON never holds one.
  if (text.size() > kMaxBytes || text.find('\0') != std::string_view::npos || tooDeep(text)) return list;
  Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !(root.is_array() || root.is_object())) return list;
  list.entries_.reserve(root.size());
  for (const Json& v : root) list.entries_.push_back(readEntry(v));
  list.count_ = static_cast<int>(list.entries_.size());
  return list;
}

std::string JsonList::value(size_t index, std::string_view key) const {
  if (index >= entries_.size()) return {};
  for (const auto& [k, v] : entries_[index])
    if (k == key) return v;
  return {};
}

void JsonList::append(const JsonList& more) {
  entries_.insert(entries_.end(), more.entries_.begin(), more.entries_.end());
  count_ = static_cast<int>(entries_.size());
}

void JsonList::append(Entry e) {
  entries_.push_back(std::move(e));
  count_ = static_cast<int>(entries_.size());
}

}  // namespace game
