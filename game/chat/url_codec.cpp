// The chat's URL encoding of typed text and its inverse.
#include "game/chat/url_codec.h"

#include "engine/gui/utf8.h"

namespace game {
namespace {

// Returns -1 for a character that is no hexadecimal digit; decode relies on that to tell a real
// escape from a stray "%".
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool UrlCodec::keptAsIs(unsigned char b) {
  if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9')) return true;
  switch (b) {
    case '(': case ')': case '*': case '-': case '.': case '_': case '~':
      return true;
    default:
      return false;
  }
}

std::string UrlCodec::encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() * 3);
  for (char c : text) {
    // Going through unsigned char keeps bytes from 0x80 up positive, so b >> 4 stays within 0..15:
    // byte 0xC3 gives "%c3".
    auto b = static_cast<unsigned char>(c);
    if (b == ' ') {
      out += '+';
    } else if (keptAsIs(b)) {
      out += c;
    } else {
      // A typed "+" or "%" also lands here, as "%2b" or "%25", so decode cannot mistake it for a
      // space or an escape.
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0x0f];
    }
  }
  return out;
}

std::string UrlCodec::decode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      bytes += ' ';
    } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      // "%4a" gives 4 * 16 + 10 = 74, the letter J.
      bytes += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      bytes += c;
    }
  }
  // Checked only once all bytes are together, because one character can span several escapes.
  return qv::utf8::isValid(bytes) ? bytes : qv::utf8::sanitize(bytes);
}

}  // namespace game
