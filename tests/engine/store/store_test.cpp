// Values, fallbacks, keys and reopening of the key-value store, on a file and in memory.
#include "engine/store/store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>   // Required for: waitpid() of the second writer process
#include <unistd.h>     // Required for: fork(), _exit()

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/engine/store/log_lines.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

using test::LogLines;
using test::TempDir;

// Drives a key-value store through its public calls, once on a file in a temporary folder and once
// in memory. A typed value goes in through put, which picks the setter for its kind, and comes
// back through expectHolds, which picks the matching getter. The file tests share a fixture that
// opens the same path on every call and gathers log messages. A store is closed by letting its
// pointer leave a block, so a later open has to find the values on disk. The last test runs a
// second process against the same file and compares what both wrote.
void put(Store& store, const std::string& key, const StoreValue& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) store.setInt(key, *i);
  if (const auto* f = std::get_if<float>(&value)) store.setFloat(key, *f);
  if (const auto* s = std::get_if<std::string>(&value)) store.setString(key, *s);
}

// Compares floats by bit pattern so that NaN payloads and -0.0 count.
void expectHolds(const Store& store, const std::string& key, const StoreValue& value) {
  // has() is checked first because a getter alone can't tell a stored value from its fallback. The
  // fallbacks -7, -7.0f and "fallback" also occur nowhere in the case list. A failed ASSERT leaves
  // only this helper, so the caller's loop goes on to the next case.
  ASSERT_TRUE(store.has(key)) << key;
  if (const auto* i = std::get_if<int32_t>(&value)) {
    EXPECT_EQ(store.getInt(key, -7), *i) << key;
  } else if (const auto* f = std::get_if<float>(&value)) {
    EXPECT_EQ(std::bit_cast<uint32_t>(store.getFloat(key, -7.0f)), std::bit_cast<uint32_t>(*f)) << key;
  } else {
    EXPECT_EQ(store.getString(key, "fallback"), std::get<std::string>(value)) << key;
  }
}

struct Case {
  std::string key;
  StoreValue value;
};

// The s suffix takes the length from the literal, so "a\0b\0"s holds four characters where a plain
// C string would end after "a". Keys must stay distinct, because the reopen test compares the
// number of stored keys with the number of cases.
std::vector<Case> roundTripCases() {
  using namespace std::string_literals;
  // A quiet NaN with extra low bits set: the plain one is 0x7fc00000. Code that rewrote NaNs to
  // the plain form would lose the 0x12345 part and fail the bit comparison.
  const float nanWithPayload = std::bit_cast<float>(0x7fc12345u);
  return {
      {"zero", int32_t{0}},
      {"negative", int32_t{-1}},
      {"lowest", std::numeric_limits<int32_t>::min()},
      {"highest", std::numeric_limits<int32_t>::max()},
      {"float", 0.1f},
      {"negativeZero", -0.0f},
      {"denormal", std::numeric_limits<float>::denorm_min()},
      {"floatMax", std::numeric_limits<float>::max()},
      {"infinity", -std::numeric_limits<float>::infinity()},
      {"nan", nanWithPayload},
      {"empty", ""s},
      {"quotes", "it's \"quoted\" ''"s},
      {"sql", "x'); DROP TABLE kv; --"s},
      {"utf8", "ñandú 猫 🐉 Привет"s},
      {"embeddedNul", "a\0b\0"s},
      {"long", std::string(200000, 'z')},
      {"", int32_t{42}},
      {"Robert'); DROP TABLE kv;--", int32_t{7}},
      {"clé ключ 鍵", "value"s},
      {"nul\0key"s, int32_t{9}},
  };
}

// GoogleTest builds a new fixture for each test, so no test sees another's folder or log. Stores
// are locals of the test bodies and are therefore gone before log_ and folder_ are destroyed.
class StoreFileTest : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return folder_ / "save" / "store.db"; }
  std::unique_ptr<Store> openStore() { return Store::open(file(), log_.sink()); }
  TempDir folder_;
  LogLines log_;
};

TEST_F(StoreFileTest, EveryKindRoundTripsLiveAndAfterReopen) {
  const auto cases = roundTripCases();
  {
    // The block closes the store before it is opened again. save() isn't called here, so the
    // writes must have reached the file by the time the store is destroyed.
    auto store = openStore();
    ASSERT_TRUE(store->persistent());
    // The values are all written before the first check, so a write that damaged another key's
    // value would show up.
    for (const Case& c : cases) put(*store, c.key, c.value);
    for (const Case& c : cases) expectHolds(*store, c.key, c.value);
  }
  auto reopened = openStore();
  for (const Case& c : cases) expectHolds(*reopened, c.key, c.value);
  // The loop above found each case's key, so equal counts mean that no stray key was added.
  EXPECT_EQ(reopened->keys().size(), cases.size());
  EXPECT_TRUE(log_.empty()) << log_.all();
}

TEST(StoreMemoryTest, EveryKindRoundTrips) {
  auto store = Store::inMemory();
  EXPECT_FALSE(store->persistent());
  for (const Case& c : roundTripCases()) put(*store, c.key, c.value);
  for (const Case& c : roundTripCases()) expectHolds(*store, c.key, c.value);
}

// Each getter must fall back both for an absent key and for a key that holds another kind of value.
TEST(StoreMemoryTest, GettersFallBackOnAbsentOrOtherKind) {
  auto store = Store::inMemory();
  EXPECT_FALSE(store->has("missing"));
  EXPECT_EQ(store->getInt("missing"), 0);
  EXPECT_EQ(store->getInt("missing", 5000), 5000);
  EXPECT_EQ(store->getFloat("missing"), 0.0f);
  EXPECT_EQ(store->getFloat("missing", 0.5f), 0.5f);
  EXPECT_EQ(store->getString("missing"), "");
  EXPECT_EQ(store->getString("missing", "guess"), "guess");

  store->setInt("int", 3);
  store->setFloat("float", 2.5f);
  // "12" reads as a number on purpose: getInt("text", -1) must still give -1, which shows that
  // getters don't convert between kinds.
  store->setString("text", "12");
  EXPECT_EQ(store->getInt("float", -1), -1);
  EXPECT_EQ(store->getInt("text", -1), -1);
  EXPECT_EQ(store->getFloat("int", -1.0f), -1.0f);
  EXPECT_EQ(store->getFloat("text", -1.0f), -1.0f);
  EXPECT_EQ(store->getString("int", "none"), "none");
  EXPECT_EQ(store->getString("float", "none"), "none");
  EXPECT_TRUE(store->has("int") && store->has("float") && store->has("text"));
  EXPECT_EQ(store->value("int"), StoreValue{int32_t{3}});
  EXPECT_EQ(store->value("text"), StoreValue{std::string("12")});
  EXPECT_EQ(store->value("missing"), std::nullopt);
}

TEST_F(StoreFileTest, ASetReplacesTheKindOfValue) {
  {
    auto store = openStore();
    // A key holds one value of one kind. If kinds were kept side by side, getInt would still find
    // the 1 after the string was set.
    store->setInt("Musica", 1);
    store->setString("Musica", "on");
    EXPECT_EQ(store->getInt("Musica", -1), -1);
    EXPECT_EQ(store->getString("Musica"), "on");
  }
  auto reopened = openStore();
  EXPECT_EQ(reopened->getString("Musica"), "on");
  EXPECT_EQ(reopened->getInt("Musica", -1), -1);
}

TEST_F(StoreFileTest, KeysAreCaseSensitive) {
  {
    auto store = openStore();
    store->setString("Nombre", "Aiko");
    // Were keys compared without regard to case, this write would overwrite "Aiko" and the first
    // lookup below would give "guess".
    store->setString("nombre", "guess");
    EXPECT_EQ(store->getString("Nombre"), "Aiko");
    EXPECT_EQ(store->getString("nombre"), "guess");
    EXPECT_FALSE(store->has("NOMBRE"));
  }
  auto reopened = openStore();
  EXPECT_EQ(reopened->getString("Nombre"), "Aiko");
  EXPECT_EQ(reopened->getString("nombre"), "guess");
}

TEST(StoreMemoryTest, KeysAreSortedBytewiseWithoutDuplicates) {
  auto store = Store::inMemory();
  // Upper case sorts before lower case by byte value (B is 0x42, a is 0x61), and "Z10" comes
  // before "Z2" because '1' is below '2'. "ñ" starts with the UTF-8 byte 0xC3, which is last only
  // if bytes compare as unsigned. "a" is set twice and must be listed once.
  for (const char* key : {"b", "a", "B", "ñ", "a", "Z1", "Z10", "Z2"}) store->setInt(key, 1);
  EXPECT_EQ(store->keys(), (std::vector<std::string>{"B", "Z1", "Z10", "Z2", "a", "b", "ñ"}));
}

TEST_F(StoreFileTest, DeleteAllRemovesEveryKeyForGoodAndTheStoreKeepsWorking) {
  {
    auto store = openStore();
    store->setInt("puntos", 5000);
    store->setFloat("Music Volume", 0.8f);
    store->setString("Nombre", "Aiko");
    // Saving first means deleteAll has to remove values that were already saved, not just fresh
    // writes.
    store->save();
    store->deleteAll();
    EXPECT_TRUE(store->keys().empty());
    EXPECT_FALSE(store->has("puntos"));
    EXPECT_EQ(store->getInt("puntos", 1200), 1200);
  }
  {
    // The second open shows that the deletion lasted, and the third that a key written afterwards
    // is the only one there.
    auto reopened = openStore();
    EXPECT_TRUE(reopened->keys().empty());
    reopened->setInt("Nivel", 2);
  }
  auto again = openStore();
  EXPECT_EQ(again->keys(), std::vector<std::string>{"Nivel"});
  EXPECT_EQ(again->getInt("Nivel"), 2);
}

TEST_F(StoreFileTest, ReopenKeepsTheLastWriteOfEachKeyWithOrWithoutSave) {
  {
    auto store = openStore();
    // 101 writes go to one key, and just the last, 100, may be left after reopening.
    for (int32_t i = 0; i <= 100; ++i) store->setInt("puntos", i);
    store->save();
    store->setInt("BestScorePlatforms", 350);   // written after the last save, like a jump game's score
  }
  auto reopened = openStore();
  EXPECT_EQ(reopened->getInt("puntos"), 100);
  EXPECT_EQ(reopened->getInt("BestScorePlatforms"), 350);
  EXPECT_TRUE(log_.empty());
}

TEST_F(StoreFileTest, OpenCreatesMissingFolders) {
  const auto file = folder_ / "a" / "b" / "c" / "store.db";
  {
    auto store = Store::open(file, log_.sink());
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->file(), file);
    store->setInt("x", 1);
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
  // The store from the block above is closed by now, so this open reads what it left on disk. The
  // log sink may be omitted.
  EXPECT_EQ(Store::open(file)->getInt("x"), 1);
}

// A second copy of the game (or any second process) writing the same file at the same time must neither
// fail nor lose the other's writes.
TEST_F(StoreFileTest, TwoProcessesWritingTheSameFileBothSucceed) {
  constexpr int kWrites = 300;
  // The fork comes before either side opens the store, so neither process inherits an open store
  // from the other.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // After the fork the child works on its own copy of memory, so nothing it logs could reach the
    // parent's log_. It reports through its exit status instead: 0 for an empty log, 1 otherwise.
    LogLines childLog;
    {
      // The inner block closes the store before _exit, which runs no destructors. _exit also keeps
      // the child from returning into the test runner and carrying on with the remaining tests.
      auto store = Store::open(file(), childLog.sink());
      for (int i = 0; i < kWrites; ++i) store->setInt("child" + std::to_string(i), i);
    }
    ::_exit(childLog.empty() ? 0 : 1);
  }
  {
    auto store = openStore();
    for (int i = 0; i < kWrites; ++i) store->setInt("parent" + std::to_string(i), i);
  }
  int status = 0;
  // The wait must come before the reopen below, or the child might still be writing when its keys
  // are read.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // WEXITSTATUS has a meaning only if the child exited normally, hence the order of the two
  // checks.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child logged a failure";
  EXPECT_TRUE(log_.empty()) << log_.all();
  auto reopened = openStore();
  for (int i = 0; i < kWrites; ++i) {
    // The fallback -1 is outside 0..299, so a lost key fails even for i = 0, where the default
    // fallback of 0 would hide it.
    EXPECT_EQ(reopened->getInt("child" + std::to_string(i), -1), i);
    EXPECT_EQ(reopened->getInt("parent" + std::to_string(i), -1), i);
  }
}

}  // namespace
}  // namespace qv
