// libFuzzer target: any bytes as URL-encoded text from the chat server (nick names, messages).
// Decoding always gives well-formed UTF-8; encoding uses only the fixed safe characters, and decoding it
// gives the text back (cleaned of malformed UTF-8).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/gui/utf8.h"
#include "game/chat/url_codec.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using qv::fuzz::check;

bool lowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

bool safeEncoding(std::string_view encoded) {
  for (size_t i = 0; i < encoded.size(); ++i) {
    auto b = static_cast<unsigned char>(encoded[i]);
    if (b == '+' || game::UrlCodec::keptAsIs(b)) continue;
    if (b != '%' || i + 2 >= encoded.size() || !lowerHex(encoded[i + 1]) || !lowerHex(encoded[i + 2]))
      return false;
    i += 2;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  check(qv::utf8::isValid(game::UrlCodec::decode(text)));

  std::string encoded = game::UrlCodec::encode(text);
  check(safeEncoding(encoded));
  check(game::UrlCodec::decode(encoded) == qv::utf8::sanitize(text));
  return 0;
}
