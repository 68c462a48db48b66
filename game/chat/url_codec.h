// The chat's URL encoding of typed text (nick names, messages) and its inverse, shared with the creature upload.
#pragma once
#include <string>
#include <string_view>

namespace game {

class UrlCodec {
 public:
  // Letters, digits and ( ) * - . _ ~ travel as they are; a space becomes "+"; every other byte becomes
  // "%" and two lower-case hexadecimal digits. The server decodes with the same table, so it is fixed.
  static bool keptAsIs(unsigned char byte);
  static std::string encode(std::string_view text);
  // "+" is a space and "%" with two hexadecimal digits (either case) is that byte; a "%" without two digits
  // stays as it is. The bytes are read as UTF-8: malformed sequences show as U+FFFD, never as raw bytes.
  static std::string decode(std::string_view text);
};

}  // namespace game
