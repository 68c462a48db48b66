// UTF-8 checking and URL coding of typed text; see text_rules.h for the exact rules.
#include "server/text_rules.h"

namespace qv {

namespace {

// Validates UTF-8 by decoding each sequence, scans for control bytes, and converts text to and
// from URL form. The functions keep no state and work byte by byte; only utf8_length looks at code
// points, so the others accept malformed UTF-8 too.
bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the sequence starting at `c` and the smallest code point it may encode.
bool sequence_shape(unsigned char c, std::size_t& length, char32_t& minimum) {
    if (c < 0x80) { length = 1; minimum = 0; return true; }
    if ((c & 0xE0) == 0xC0) { length = 2; minimum = 0x80; return true; }
    if ((c & 0xF0) == 0xE0) { length = 3; minimum = 0x800; return true; }
    if ((c & 0xF8) == 0xF0) { length = 4; minimum = 0x10000; return true; }
    // A continuation byte (0x80 to 0xBF) or 0xF8 and above cannot start a sequence.
    return false;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool is_unreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c >= 0x28 && c <= 0x2A) || c == 0x2D || c == 0x2E || c == 0x5F || c == 0x7E;
}

}  // namespace

std::optional<std::size_t> utf8_length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t minimum = 0;
        // The length test comes before the inner loop, which could otherwise read past the end of
        // a truncated sequence.
        if (!sequence_shape(lead, length, minimum) || i + length > text.size()) return std::nullopt;
        // The shift leaves the lead byte's payload bits: 0x1F for length 2, 0x0F for 3, 0x07 for
        // 4. So E2 82 AC gives 2, then 0x82, then 0x20AC.
        char32_t cp = length == 1 ? lead : (lead & (0x7F >> length));
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (!is_continuation(next)) return std::nullopt;
            cp = (cp << 6) | (next & 0x3F);
        }
        // The minimum catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes
        // must reach.
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        i += length;
    }
    return count;
}

bool has_control_bytes(std::string_view text, bool allow_line_breaks) {
    for (const char ch : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes
        // without this cast.
        const auto c = static_cast<unsigned char>(ch);
        if (allow_line_breaks && (c == '\n' || c == '\t' || c == '\r')) continue;
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

std::string url_encode_typed(std::string_view text) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    // Worst case, every byte becomes three characters.
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ') {
            out += '+';
        } else if (is_unreserved(c)) {
            out += ch;
        } else {
            // A literal "+" lands here and becomes "%2b", so url_decode can tell it from a space.
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 0x0F];
        }
    }
    return out;
}

std::string url_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Tested on the raw input only, so the "+" decoded from "%2b" stays a plus.
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
            out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace qv
