// The reply reader: the entry-count rule, values by key, and bad input that never crashes.
#include <gtest/gtest.h>

#include <string>

#include "game/chat/json_list.h"

namespace game {
namespace {

TEST(JsonList, CountRule) {
  // -1 means the text is not a usable list and 0 means a valid but empty one; an object counts its
  // members. The cases with a NUL give their length, or the string would end at the NUL: "[]\0x"
  // would become "[]" and count 0.
  struct Case {
    std::string text;
    int count;
  } cases[] = {
      {R"([{"ID":"1"},{"ID":"2"},{"ID":"3"}])", 3},
      {"[]", 0},
      {" [ ] \n", 0},
      {"{}", 0},
      {R"({"a":{"ID":"1"},"b":{"ID":"2"}})", 2},
      {"", -1},
      {"<html><body>502 Bad Gateway</body></html>", -1},
      {"ok: player online", -1},
      {"\"just a string\"", -1},
      {"42", -1},
      {"null", -1},
      {"[{\"ID\":\"1\"}", -1},
      {"[{\"ID\":\"1\"}] trailing", -1},
      {"[\"\xff\"]", -1},
      {std::string("[]\0x", 4), -1},
      {std::string("[{\"ID\":\"1\"}]\0", 13), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonList::parse(c.text).count(), c.count) << c.text;
}

TEST(JsonList, ValuesByKeyInReplyOrder) {
  JsonList l = JsonList::parse(
      R"([{"ID":"7","fecha":"f7","nombre":"Red+Fox","msg":"hola%21","idtel":"d","destino":""},)"
      R"({"ID":8,"flag":true,"none":null,"deep":{"x":"y"}}, "not an object"])");
  ASSERT_EQ(l.count(), 3);
  EXPECT_EQ(l.value(0, "ID"), "7");
  EXPECT_EQ(l.value(0, "nombre"), "Red+Fox") << "values come as sent: decoding is the screen's business";
  EXPECT_EQ(l.value(0, "destino"), "");
  EXPECT_EQ(l.value(0, "missing"), "");
  EXPECT_EQ(l.value(1, "ID"), "8");
  EXPECT_EQ(l.value(1, "flag"), "true");
  // null, a missing key, an entry that is not an object and an index past the end all give "", the
  // same as a real empty text. has() tells whether the index exists.
  EXPECT_EQ(l.value(1, "none"), "");
  EXPECT_EQ(l.value(1, "deep"), R"({"x":"y"})");
  EXPECT_EQ(l.value(2, "ID"), "") << "an entry that is not an object has no keys";
  EXPECT_EQ(l.value(99, "ID"), "");
  EXPECT_FALSE(l.has(3));
}

TEST(JsonList, OversizedAndDeeplyNestedRepliesAreUnusable) {
  // Valid JSON two bytes over the limit; without the size rule it would count 0.
  std::string big = "[" + std::string(JsonList::kMaxBytes, ' ') + "]";
  EXPECT_EQ(JsonList::parse(big).count(), -1);
  std::string deep(100000, '[');
  EXPECT_EQ(JsonList::parse(deep).count(), -1);
  // Every bracket is closed here, so depth alone, one level over the limit, makes it unusable. The
  // next text has exactly kMaxDepth levels and passes, its outer array holding one entry.
  std::string nested = std::string(JsonList::kMaxDepth + 1, '[') + std::string(JsonList::kMaxDepth + 1, ']');
  EXPECT_EQ(JsonList::parse(nested).count(), -1);
  std::string fine = "[" + std::string(JsonList::kMaxDepth - 1, '[') + std::string(JsonList::kMaxDepth, ']');
  EXPECT_EQ(JsonList::parse(fine).count(), 1);
  EXPECT_EQ(JsonList::parse(R"(["[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["])").count(), 1)
      << "brackets inside strings do not count as nesting";
}

TEST(JsonList, AppendingAddsInOrderAndWorksOnAnUnusableList) {
  JsonList held = JsonList::parse("garbage");
  ASSERT_EQ(held.count(), -1);
  held.append(JsonList::parse(R"([{"ID":"1"},{"ID":"2"}])"));
  held.append(JsonList::parse(R"([{"ID":"3"}])"));
  // The -1 is a marker, not a number to add to: 2 + 1 entries give 3, not 2.
  ASSERT_EQ(held.count(), 3);
  EXPECT_EQ(held.value(2, "ID"), "3");
  held.append(JsonList::parse("also garbage"));
  EXPECT_EQ(held.count(), 3) << "an unusable reply adds nothing";
}

}  // namespace
}  // namespace game
