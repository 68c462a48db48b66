// libFuzzer target: any text as a chat server reply (the message and player lists).
// The reader agrees with a plain JSON parse on what is a list and how long it is (within its size and depth
// limits), and everything it hands on to the screen is well-formed UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/gui/utf8.h"
#include "game/chat/json_list.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using qv::fuzz::check;

int depthOf(const nlohmann::ordered_json& v) {
  if (!v.is_structured()) return 0;
  int deepest = 0;
  for (const auto& child : v) deepest = std::max(deepest, depthOf(child));
  return deepest + 1;
}

// What the reader should count: the top level's length, or -1 for text it must refuse.
int expectedCount(std::string_view text) {
  // A NUL byte is never JSON; nlohmann stops reading at one, so the plain parse alone would take the text
  // before it for the whole reply.
  if (text.size() > game::JsonList::kMaxBytes || text.find('\0') != std::string_view::npos) return -1;
  auto root = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded() || !root.is_structured() || depthOf(root) > game::JsonList::kMaxDepth) return -1;
  return static_cast<int>(root.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  game::JsonList list = game::JsonList::parse(text);
  check(list.count() == expectedCount(text));
  check(list.count() < 0 ? list.empty() : static_cast<size_t>(list.count()) == list.size());
  check(!list.has(list.size()) && list.value(list.size(), "msg").empty());

  for (size_t i = 0; i < list.size(); ++i)
    for (const auto& [key, value] : list.entry(i)) {
      check(qv::utf8::isValid(key) && qv::utf8::isValid(value));
      // A repeated key reads as its first value.
      for (const auto& [k, v] : list.entry(i))
        if (k == key) {
          check(list.value(i, key) == v);
          break;
        }
    }
  return 0;
}
