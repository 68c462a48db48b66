// Text checks and the URL coding that the game's client uses for typed text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// Number of code points when `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF), else nothing.
std::optional<std::size_t> utf8_length(std::string_view text);

// True when `text` holds a C0 control byte or DEL; tab and newline pass when `allow_line_breaks`.
bool has_control_bytes(std::string_view text, bool allow_line_breaks);

// The client's encoding of typed text: space as "+", letters, digits and ( ) * - . _ ~ as they are,
// every other byte as "%" and two lower-case hexadecimal digits.
std::string url_encode_typed(std::string_view text);

// "+" as space and "%" with two hexadecimal digits (either case) as that byte; a "%" not
// followed by two hexadecimal digits stays as it is.
std::string url_decode(std::string_view text);

}  // namespace qv
