// The chat's URL coding: every byte against the rule, the wire examples, and decoding round trips.
#include <gtest/gtest.h>

#include <string>

#include "game/chat/url_codec.h"

namespace game {
namespace {

// The rule, written out independently of the code: letters, digits and six marks stay, space is "+",
// the rest is "%xx" in lower case.
std::string expectedFor(int b) {
  // Besides the letters and digits this keeps seven marks: ( ) * - . _ and ~. The "+" is not among
  // them, so a literal plus becomes "%2b" and decoding can read each "+" as a space.
  static const std::string kept =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789()*-._~";
  if (b == 0x20) return "+";
  // Searching a std::string is right for byte 0 too: the terminator is not part of it, so NUL is
  // not found and is escaped as "%00".
  if (kept.find(static_cast<char>(b)) != std::string::npos) return std::string(1, static_cast<char>(b));
  // Room for "%", two hex digits and the closing NUL.
  char buf[4];
  std::snprintf(buf, sizeof buf, "%%%02x", b);
  return buf;
}

TEST(UrlCodec, EveryByteFollowsTheRule) {
  int kept = 0;
  for (int b = 0; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    EXPECT_EQ(UrlCodec::encode(one), expectedFor(b)) << "byte " << b;
    kept += UrlCodec::keptAsIs(static_cast<unsigned char>(b));
  }
  EXPECT_EQ(kept, 26 + 26 + 10 + 7);
}

TEST(UrlCodec, TheTwentyFivePunctuationBytesAreEscaped) {
  // Printable ASCII without the space has 94 characters; taking away 62 letters and digits and the
  // 7 kept marks leaves these 25.
  const std::string punctuation = "!\"#$%&'+,/:;<=>?@[\\]^`{|}";
  ASSERT_EQ(punctuation.size(), 25u);
  for (char c : punctuation) EXPECT_FALSE(UrlCodec::keptAsIs(static_cast<unsigned char>(c))) << c;
  EXPECT_EQ(UrlCodec::encode(punctuation), "%21%22%23%24%25%26%27%2b%2c%2f%3a%3b%3c%3d%3e%3f%40%5b%5c%5d%5e%60%7b%7c%7d");
}

TEST(UrlCodec, WireExamples) {
  struct Case {
    const char* text;
    const char* wire;
  } cases[] = {
      {"Red Fox", "Red+Fox"},
      {"hola!", "hola%21"},
      {"Ñandú ñ", "%c3%91and%c3%ba+%c3%b1"},
      {"Río Azul", "R%c3%ado+Azul"},
      {"(a*b)-c.d_e~f", "(a*b)-c.d_e~f"},
      {"", ""},
      {"日本", "%e6%97%a5%e6%9c%ac"},
      {"a+b=c", "a%2bb%3dc"},
      {"tab\there\n", "tab%09here%0a"},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlCodec::encode(c.text), c.wire) << c.text;
}

TEST(UrlCodec, DecodingUndoesEncoding) {
  // "%zz" is the telling case: it travels as "%25zz", and decoding must not read its own output
  // again.
  const char* texts[] = {"Red Fox", "hola! :) :(", "ñ Ñ ü 日本語 🙂", "100% sure & +1", "line\nbreak", "", "  ", "%zz"};
  for (const char* t : texts) EXPECT_EQ(UrlCodec::decode(UrlCodec::encode(t)), t) << t;
}

TEST(UrlCodec, DecodingReadsEitherCaseAndLeavesBrokenEscapesAlone) {
  // A "%" without two hex digits after it stays, and reading goes on at the next character. In
  // "%%41" the first "%" is kept and "%41" still becomes "A".
  struct Case {
    const char* wire;
    const char* text;
  } cases[] = {
      {"%C3%B1", "ñ"},          {"%c3%b1", "ñ"},       {"a+b", "a b"},  {"%2B", "+"},
      {"100%", "100%"},         {"%4", "%4"},          {"%g1", "%g1"},  {"%%41", "%A"},
      {"plain", "plain"},       {"%20", " "},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlCodec::decode(c.wire), c.text) << c.wire;
}

TEST(UrlCodec, MalformedUtf8DecodesToReplacementCharacters) {
  std::string t = UrlCodec::decode("a%ffb%c3");
  // Byte ff never occurs in UTF-8 and c3 lacks its second byte, so each becomes U+FFFD, the bytes
  // EF BF BD. The literal is split because "\xBDb" would be read as one longer hex escape.
  EXPECT_EQ(t, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
  EXPECT_EQ(UrlCodec::decode("%00"), std::string(1, '\0')) << "a NUL byte is valid UTF-8 and kept";
}

}  // namespace
}  // namespace game
