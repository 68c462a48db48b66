// UTF-8 checks, the client's URL coding, raw query fields and the message time forms.
#include <gtest/gtest.h>

#include "server/message_time.h"
#include "server/query.h"
#include "server/text_rules.h"

namespace qv {
namespace {

TEST(Utf8Length, CountsCodePointsAndRefusesMalformedSequences) {
    struct Case {
        std::string text;
        // An empty optional means the text was refused, which differs from 0, the length of the
        // empty string.
        std::optional<std::size_t> length;
    };
    const Case cases[] = {
        {"", 0},
        {"hola", 4},
        {"Ni\xc3\xb1o", 4},                  // two-byte n with tilde
        {"\xe2\x82\xac", 1},                 // euro sign
        {"\xf0\x9f\x98\x80", 1},             // emoji, four bytes
        {"\xf4\x8f\xbf\xbf", 1},             // U+10FFFF, the last code point
        {"\xff", std::nullopt},              // never valid
        {"\xc3", std::nullopt},              // truncated
        {"\xc3(", std::nullopt},             // bad continuation
        {"\xc0\xaf", std::nullopt},          // overlong "/"
        {"\xe0\x80\xaf", std::nullopt},      // overlong, three bytes
        {"\xed\xa0\x80", std::nullopt},      // surrogate U+D800
        {"\xf4\x90\x80\x80", std::nullopt},  // above U+10FFFF
        {"ok\x80", std::nullopt},            // stray continuation
    };
    // PrintToString escapes unprintable bytes, so a failure message stays readable even for
    // malformed text.
    for (const auto& c : cases) EXPECT_EQ(utf8_length(c.text), c.length) << testing::PrintToString(c.text);
}

TEST(UrlCoding, EncodesTypedTextAsTheGameClientDoes) {
    EXPECT_EQ(url_encode_typed("Red Fox"), "Red+Fox");
    EXPECT_EQ(url_encode_typed("hola!"), "hola%21");
    // Each byte is escaped on its own, with lower-case hex digits, so one two-byte letter becomes
    // two escapes.
    EXPECT_EQ(url_encode_typed("\xc3\xb1"), "%c3%b1");
    EXPECT_EQ(url_encode_typed("R\xc3\xado Azul"), "R%c3%ado+Azul");
    // The marks the client leaves alone, then every punctuation byte it encodes.
    EXPECT_EQ(url_encode_typed("()*-._~"), "()*-._~");
    // A typed plus must become %2b, because a bare plus stands for a space and would decode as
    // one.
    EXPECT_EQ(url_encode_typed("!\"#$%&'+,/:;<=>?@[\\]^`{|}"),
              "%21%22%23%24%25%26%27%2b%2c%2f%3a%3b%3c%3d%3e%3f%40%5b%5c%5d%5e%60%7b%7c%7d");
    // Control bytes keep both hex digits: newline is 0x0a, so it gives %0a and not %a.
    EXPECT_EQ(url_encode_typed(std::string("\n\x7f", 2)), "%0a%7f");
}

TEST(UrlCoding, DecodingInvertsEncodingAndKeepsStrayPercentSigns) {
    // "100% sure?" travels as "100%25+sure%3f", so decoding must turn %25 into a percent sign
    // without reading further escapes from the result.
    for (const std::string text : {"Red Fox", "100% sure?", "'; DROP TABLE messages;--", "\xf0\x9f\x98\x80 ok"})
        EXPECT_EQ(url_decode(url_encode_typed(text)), text);
    EXPECT_EQ(url_decode("%C3%B1"), "\xc3\xb1");  // upper case too
    EXPECT_EQ(url_decode("50%"), "50%");
    // Neither escape is complete: "zz" is not hex and "%4" lacks its second digit, so both pass
    // through unchanged.
    EXPECT_EQ(url_decode("%zz%4"), "%zz%4");
}

TEST(Query, KeepsValuesRawUntilAskedToDecode) {
    const Query q("accion=insertamsg&nombre=Red+Fox&destino=Red+Fox&flag&&empty=&dup=1&dup=2");
    EXPECT_EQ(q.raw("destino"), "Red+Fox");
    EXPECT_EQ(q.decoded("nombre"), "Red Fox");
    // A name without an equals sign counts as present with an empty value, just like "empty=".
    EXPECT_EQ(q.raw("flag"), "");
    EXPECT_EQ(q.raw("empty"), "");
    // The first of two fields with the same name wins.
    EXPECT_EQ(q.raw("dup"), "1");
    EXPECT_FALSE(q.has("missing"));
    EXPECT_FALSE(q.decoded("missing").has_value());
}

TEST(MessageTime, FechaRoundTripsAndSortsAsText) {
    // Microseconds since the Unix epoch, in ascending order because the loop compares each with
    // the one before; the middle two differ by a single microsecond.
    const MicroTime times[] = {0, 1'700'000'000'000'000, 1'700'000'000'000'001, 1'709'164'800'123'456};
    for (std::size_t i = 0; i < std::size(times); ++i) {
        const std::string text = format_fecha(times[i]);
        EXPECT_EQ(parse_fecha(text), times[i]) << text;
        if (i > 0) {
            // Plain string comparison must follow time order, down to the last digit of the
            // fraction.
            EXPECT_LT(format_fecha(times[i - 1]), text);
        }
    }
    EXPECT_EQ(format_fecha(1'709'164'800'123'456), "20240229T000000.123456Z");
    // This form puts the day first and drops the year and seconds, so unlike the fecha it neither
    // sorts nor identifies a moment.
    EXPECT_EQ(format_fechacad(1'709'164'800'123'456), "29/02 00:00");
}

TEST(MessageTime, RefusesTextThatIsNotAFecha) {
    // Right-looking digits are not enough: 30 February, month 13 and hour 24 are refused, and so
    // is one trailing space after a valid time.
    for (const char* text : {"", "1700000000", "20240230T000000.000000Z", "20241301T000000.000000Z",
                             "20240101T240000.000000Z", "20240101T000000.00000xZ", "20240101 000000.000000Z",
                             "20240101T000000.000000Z "})
        EXPECT_FALSE(parse_fecha(text).has_value()) << text;
}

}  // namespace
}  // namespace qv
