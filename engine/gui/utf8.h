// UTF-8 helpers for text that players type and see: counting, cutting and stepping by characters (code points).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace qv::utf8 {

// Decodes the code point at byte `pos`; returns the byte position after it. A malformed sequence decodes as
// U+FFFD and advances one byte, so a loop over bad input always ends.
size_t decode(std::string_view text, size_t pos, char32_t& out);
void append(std::string& out, char32_t cp);

size_t length(std::string_view text);                      // characters
size_t byteOffset(std::string_view text, size_t charIndex); // clamped to the end
std::string_view prefix(std::string_view text, size_t chars);
std::string_view substr(std::string_view text, size_t firstChar, size_t chars);
// Well-formed UTF-8 with every malformed byte replaced by U+FFFD.
std::string sanitize(std::string_view text);
bool isValid(std::string_view text);

}  // namespace qv::utf8
