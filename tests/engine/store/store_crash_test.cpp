// A writer killed with SIGKILL at a random moment loses no write that had returned and leaves a sound file.
// The moments come from a seed: QV_STORE_CRASH_SEED=N replays a run's choices (a failure prints its seed).
#include <gtest/gtest.h>
#include <signal.h>     // Required for: kill(SIGKILL)
#include <sqlite3.h>
#include <sys/wait.h>   // Required for: waitpid()
#include <unistd.h>     // Required for: fork(), pipe(), read(), write(), _exit()

#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "engine/store/store.h"
#include "tests/engine/store/log_lines.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

constexpr int kWrites = 600;

std::string keyOf(int i) { return "k" + std::to_string(i); }

// Mixes the three kinds, and texts long enough to need several pages, so that a kill can land inside a
// commit that spans several WAL frames.
void writeValue(Store& store, int i) {
  switch (i % 3) {
    case 0: store.setInt(keyOf(i), i * 7919); break;
    case 1: store.setFloat(keyOf(i), static_cast<float>(i) / 3.0f); break;
    default: store.setString(keyOf(i), std::string(static_cast<size_t>(i * 37 % 9000), 'a' + i % 26) + "|" + keyOf(i));
  }
}

::testing::AssertionResult holdsValue(const Store& store, int i) {
  const std::string key = keyOf(i);
  bool ok = false;
  switch (i % 3) {
    case 0: ok = store.getInt(key, -1) == i * 7919; break;
    case 1: ok = store.getFloat(key, -1.0f) == static_cast<float>(i) / 3.0f; break;
    default:
      ok = store.getString(key) ==
           std::string(static_cast<size_t>(i * 37 % 9000), 'a' + i % 26) + "|" + key;
  }
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << key << (store.has(key) ? " holds a wrong value" : " is missing");
}

std::string integrityCheck(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
    result = sqlite3_step(s) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : "no answer";
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return result;
}

// Child side: writes one value at a time, saves now and then, and reports each write once it has returned.
[[noreturn]] void runWriter(const std::filesystem::path& file, int reportFd) {
  auto store = Store::open(file);
  for (int i = 0; i < kWrites; ++i) {
    writeValue(*store, i);
    if (i % 50 == 49) store->save();
    if (::write(reportFd, &i, sizeof i) != sizeof i) break;
  }
  ::_exit(0);
}

// Parent side: kills the writer once it has reported `killAfter` writes (plus a random pause), then drains the
// pipe, since a write reported just before the kill had returned too. Returns the highest reported index.
int killWriterAt(pid_t child, int reportFd, int killAfter, std::chrono::microseconds pause) {
  int last = -1;
  int index = 0;
  while (last + 1 < killAfter && ::read(reportFd, &index, sizeof index) == sizeof index) last = index;
  std::this_thread::sleep_for(pause);
  ::kill(child, SIGKILL);
  while (::read(reportFd, &index, sizeof index) == sizeof index) last = index;
  int status = 0;
  ::waitpid(child, &status, 0);
  return last;
}

// QV_STORE_CRASH_SEED when it holds a number, else a fresh one.
unsigned crashSeed() {
  if (const char* text = std::getenv("QV_STORE_CRASH_SEED"); text && *text) {
    char* end = nullptr;
    unsigned long v = std::strtoul(text, &end, 10);
    if (end && *end == '\0') return static_cast<unsigned>(v);
    ADD_FAILURE() << "QV_STORE_CRASH_SEED is not a number: '" << text << "'";
  }
  return std::random_device{}();
}

TEST(StoreCrashTest, KilledWriterKeepsEveryReturnedWrite) {
  const unsigned seed = crashSeed();
  // The kill points follow the seed; the pause before each kill is real time, so a replay is close, not exact.
  SCOPED_TRACE("seed " + std::to_string(seed) + "; replay with QV_STORE_CRASH_SEED=" + std::to_string(seed) +
               " build/tests/engine/store/store_tests --gtest_filter=StoreCrashTest.*");
  std::mt19937 random(seed);
  test::TempDir folder;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const auto file = folder / ("store" + std::to_string(round) + ".db");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      runWriter(file, fds[1]);
    }
    ::close(fds[1]);
    const int killAfter = std::uniform_int_distribution<int>(1, kWrites)(random);
    const auto pause = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 400)(random));
    const int last = killWriterAt(child, fds[0], killAfter, pause);
    ::close(fds[0]);

    test::LogLines log;
    auto store = Store::open(file, log.sink());
    EXPECT_TRUE(log.empty()) << log.all();
    EXPECT_TRUE(store->persistent());
    for (int i = 0; i <= last; ++i) ASSERT_TRUE(holdsValue(*store, i));
    // A write that had not been reported yet may or may not be there, but never torn.
    for (int i = last + 1; i < kWrites; ++i) {
      if (store->has(keyOf(i))) {
        EXPECT_TRUE(holdsValue(*store, i));
      }
    }
    EXPECT_EQ(integrityCheck(file), "ok");
  }
}

}  // namespace
}  // namespace qv
