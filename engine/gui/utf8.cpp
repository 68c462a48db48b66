// UTF-8 decoding that never reads past the end and never loops forever on bad bytes.
#include "engine/gui/utf8.h"

namespace qv::utf8 {
namespace {

// Steps through UTF-8 one code point at a time. Counting, cutting and repairing all rest on the
// same decoding step, so they agree that a malformed byte is one character. Character positions
// are found by walking from the start of the text, so their cost grows with the index.
constexpr char32_t kReplacement = 0xFFFD;

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the sequence a lead byte announces, and the smallest code point it may encode (overlong check).
bool leadInfo(unsigned char c, size_t& len, char32_t& min, char32_t& bits) {
  if (c < 0x80) { len = 1; min = 0; bits = c; return true; }
  if ((c & 0xE0) == 0xC0) { len = 2; min = 0x80; bits = c & 0x1F; return true; }
  if ((c & 0xF0) == 0xE0) { len = 3; min = 0x800; bits = c & 0x0F; return true; }
  if ((c & 0xF8) == 0xF0) { len = 4; min = 0x10000; bits = c & 0x07; return true; }
  // A stray continuation byte, or 0xF8 and above, cannot start a sequence.
  return false;
}

}  // namespace

size_t decode(std::string_view text, size_t pos, char32_t& out) {
  if (pos >= text.size()) {
    out = 0;
    return text.size();
  }
  size_t len = 0;
  char32_t min = 0, cp = 0;
  // A sequence cut off by the end of the text counts as malformed, so the loop below stays inside
  // it.
  if (!leadInfo(static_cast<unsigned char>(text[pos]), len, min, cp) || pos + len > text.size()) {
    out = kReplacement;
    return pos + 1;
  }
  for (size_t i = 1; i < len; ++i) {
    auto c = static_cast<unsigned char>(text[pos + i]);
    if (!continuation(c)) {
      out = kReplacement;
      // Only the lead byte is skipped, as the byte that broke the sequence may start a good
      // character.
      return pos + 1;
    }
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (c & 0x3F);
  }
  bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  out = (cp < min || cp > 0x10FFFF || surrogate) ? kReplacement : cp;
  // A real U+FFFD in the text advances by its three bytes; a rejected value, such as the overlong
  // C0 80, by one.
  return out == kReplacement && cp != kReplacement ? pos + 1 : pos + len;
}

void append(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

size_t length(std::string_view text) {
  size_t n = 0;
  char32_t cp;
  for (size_t pos = 0; pos < text.size(); ++n) pos = decode(text, pos, cp);
  return n;
}

size_t byteOffset(std::string_view text, size_t charIndex) {
  size_t pos = 0;
  char32_t cp;
  for (size_t i = 0; i < charIndex && pos < text.size(); ++i) pos = decode(text, pos, cp);
  return pos;
}

std::string_view prefix(std::string_view text, size_t chars) { return text.substr(0, byteOffset(text, chars)); }

std::string_view substr(std::string_view text, size_t firstChar, size_t chars) {
  size_t from = byteOffset(text, firstChar);
  std::string_view rest = text.substr(from);
  return rest.substr(0, byteOffset(rest, chars));
}

std::string sanitize(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char32_t cp;
  for (size_t pos = 0; pos < text.size();) {
    size_t next = decode(text, pos, cp);
    // A U+FFFD already in the text is copied as it stands.
    if (cp == kReplacement && !(next - pos == 3 && text.substr(pos, 3) == "\xEF\xBF\xBD"))
      append(out, kReplacement);
    else
      out.append(text.substr(pos, next - pos));
    pos = next;
  }
  return out;
}

// Well-formed text comes through the repair unchanged, so any difference means a bad byte.
bool isValid(std::string_view text) { return sanitize(text) == text; }

}  // namespace qv::utf8
