// libFuzzer target over what the chat reads from the network: reply lists and URL-encoded texts.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/chat/json_list.h"
#include "game/chat/url_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  game::JsonList list = game::JsonList::parse(text);
  for (size_t i = 0; i < list.size(); ++i) (void)game::UrlCodec::decode(list.value(i, "msg"));
  std::string decoded = game::UrlCodec::decode(text);
  if (game::UrlCodec::decode(game::UrlCodec::encode(decoded)) != decoded) __builtin_trap();
  return 0;
}
