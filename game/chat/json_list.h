// A server reply read as a list of entries whose values are texts: the chat's message and player lists.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

class JsonList {
 public:
  // Replies larger or deeper than this are not read at all: they count as unusable.
  static constexpr size_t kMaxBytes = 4u << 20;
  static constexpr int kMaxDepth = 32;

  using Entry = std::vector<std::pair<std::string, std::string>>;  // key, value; in the reply's order

  // Never throws. The count is the number of elements of a top-level array (or members of a top-level
  // object), and -1 when the text is neither: empty, an error page, malformed, oversized.
  static JsonList parse(std::string_view text);

  int count() const { return count_; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // The value under `key` of entry `index`; empty text for a missing key, a missing entry or a null.
  // Numbers and booleans read as their JSON text.
  std::string value(size_t index, std::string_view key) const;
  bool has(size_t index) const { return index < entries_.size(); }
  const Entry& entry(size_t index) const { return entries_.at(index); }
  // Appends another list's entries in their order; the count becomes the new length.
  void append(const JsonList& more);
  void append(Entry e);

 private:
  static bool tooDeep(std::string_view text);

  std::vector<Entry> entries_;
  int count_ = -1;
};

}  // namespace game
