// Damaged, unusable or locked store files: moved aside with a log line, or kept in memory, never a crash.
#include <gtest/gtest.h>
#include <signal.h>     // Required for: kill(SIGKILL) of the crashing writer
#include <sqlite3.h>
#include <sys/wait.h>   // Required for: waitpid()
#include <unistd.h>     // Required for: fork()

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/store/store.h"
#include "tests/engine/store/log_lines.h"
#include "tests/engine/store/store_files.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::asideFiles;
using test::LogLines;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

void execSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A real store with enough rows to fill many pages, closed cleanly so that everything is in the main file.
void fillStore(const fs::path& file) {
  auto store = Store::open(file);
  for (int i = 0; i < 400; ++i) store->setString("key" + std::to_string(i), std::string(300, 'v'));
}

struct Damage {
  const char* name;
  std::function<void(const fs::path&)> spoil;
};

std::vector<Damage> damages() {
  return {
      {"garbage",
       [](const fs::path& f) {
         std::mt19937 random(7);
         std::string bytes(16384, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         writeBytes(f, bytes);
       }},
      {"text", [](const fs::path& f) { writeBytes(f, "these are the player's notes, not a database\n"); }},
      {"truncatedHeader",
       [](const fs::path& f) {
         fillStore(f);
         fs::resize_file(f, 60);
       }},
      {"truncatedHalf",
       [](const fs::path& f) {
         fillStore(f);
         fs::resize_file(f, fs::file_size(f) / 2);
       }},
      {"pageZeroed",
       [](const fs::path& f) {
         fillStore(f);
         std::string bytes = readBytes(f);
         std::fill(bytes.begin() + 4096 * 3, bytes.begin() + 4096 * 4, '\xff');
         writeBytes(f, bytes);
       }},
      {"directory",
       [](const fs::path& f) {
         fs::create_directories(f / "inside");
         writeBytes(f / "inside" / "note.txt", "kept");
       }},
      {"foreignTable", [](const fs::path& f) { execSql(f, "CREATE TABLE kv(a INTEGER, b INTEGER, c INTEGER);"); }},
      // Readable but never writable: a header naming a write format newer than SQLite knows.
      {"newerWriteFormat",
       [](const fs::path& f) {
         fillStore(f);
         std::string bytes = readBytes(f);
         bytes[18] = 3;
         writeBytes(f, bytes);
       }},
      // A kv table of another shape that refuses every write the store makes.
      {"checkConstraint",
       [](const fs::path& f) {
         execSql(f,
                 "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK(kind > 5), value) "
                 "WITHOUT ROWID;");
       }},
      // An index of its own on kv, whose expression fails on every write.
      {"expressionIndex",
       [](const fs::path& f) {
         execSql(f,
                 "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
                 "CREATE INDEX huge ON kv(length(zeroblob(1500000000)));");
       }},
      // Found by fuzzing: page 1's only cell lies inside the file header, so the schema row read from it
      // claims a column larger than any allocation and SQLite answers "out of memory" for a 110-byte file.
      {"outOfMemoryOnRead",
       [](const fs::path& f) { writeBytes(f, readBytes(QV_STORE_CRASHES "/schema_row_claims_huge_column.db")); }},
      // A trigger that would run forever on the first set.
      {"trigger",
       [](const fs::path& f) {
         fillStore(f);
         execSql(f,
                 "CREATE TRIGGER forever AFTER INSERT ON kv BEGIN "
                 "SELECT count(*) FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                 "SELECT i FROM n); END;");
       }},
  };
}

// The checks shared by every damaged file: one line in the log, the original kept aside, a fresh store
// that works and keeps its values.
void expectMovedAsideAndFresh(const fs::path& file, const std::function<void(const fs::path&)>& checkAside) {
  LogLines log;
  {
    auto store = Store::open(file, log.sink());
    ASSERT_EQ(log.size(), 1u) << log.all();
    EXPECT_NE(log[0].find("moved it to"), std::string::npos) << log[0];
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(store->keys().empty());
    store->setInt("puntos", 5000);
    EXPECT_EQ(store->getInt("puntos"), 5000);
  }
  const auto aside = asideFiles(file);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_NE(log[0].find(aside[0].string()), std::string::npos);
  checkAside(aside[0]);
  LogLines again;
  EXPECT_EQ(Store::open(file, again.sink())->getInt("puntos"), 5000);
  EXPECT_TRUE(again.empty()) << again.all();
}

TEST(StoreDamageTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  for (const Damage& damage : damages()) {
    SCOPED_TRACE(damage.name);
    TempDir folder;
    const fs::path file = folder / "store.db";
    damage.spoil(file);
    const bool wasFolder = fs::is_directory(file);
    const std::string before = wasFolder ? "" : readBytes(file);
    expectMovedAsideAndFresh(file, [&](const fs::path& aside) {
      if (wasFolder)
        EXPECT_EQ(readBytes(aside / "inside" / "note.txt"), "kept");
      else
        EXPECT_TRUE(readBytes(aside) == before) << "the moved file differs from the damaged one";
    });
  }
}

// A crash leaves committed pages in the WAL; if the main file is then damaged, that WAL must not be replayed
// into the fresh store, and it goes aside with the file it belongs to.
TEST(StoreDamageTest, LeftoverWalGoesAsideWithTheDamagedStore) {
  TempDir folder;
  const fs::path file = folder / "store.db";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = Store::open(file);
    store->setString("old", "from before the damage");
    ::kill(::getpid(), SIGKILL);
  }
  ::waitpid(child, nullptr, 0);
  const fs::path wal = file.string() + "-wal";
  ASSERT_GT(fs::file_size(wal), 0u);
  const std::string walBytes = readBytes(wal);
  writeBytes(file, std::string(fs::file_size(file), 'g'));
  expectMovedAsideAndFresh(file, [&](const fs::path& aside) {
    EXPECT_TRUE(readBytes(aside.string() + "-wal") == walBytes) << "the WAL was not moved along";
  });
}

TEST(StoreDamageTest, TwoDamagedOpensInOneSecondKeepBothCopies) {
  TempDir folder;
  const fs::path file = folder / "store.db";
  writeBytes(file, std::string(4096, 'a'));
  Store::open(file).reset();
  fs::remove(file);
  fs::remove(file.string() + "-wal");
  writeBytes(file, std::string(4096, 'b'));
  Store::open(file).reset();
  auto aside = asideFiles(file);
  ASSERT_EQ(aside.size(), 2u);
  EXPECT_NE(readBytes(aside[0]), readBytes(aside[1]));
}

TEST(StoreDamageTest, EmptyFileIsAFreshStoreNotDamage) {
  TempDir folder;
  const fs::path file = folder / "store.db";
  writeBytes(file, "");
  LogLines log;
  Store::open(file, log.sink())->setInt("Nivel", 1);
  EXPECT_TRUE(log.empty()) << log.all();
  EXPECT_TRUE(asideFiles(file).empty());
  EXPECT_EQ(Store::open(file)->getInt("Nivel"), 1);
}

// When no file can be made at all (here the folder's place is taken by a file), the game still runs.
TEST(StoreDamageTest, UnusablePlaceFallsBackToMemoryWithALogLine) {
  TempDir folder;
  writeBytes(folder / "notafolder", "x");
  const fs::path file = folder / "notafolder" / "store.db";
  LogLines log;
  auto store = Store::open(file, log.sink());
  ASSERT_EQ(log.size(), 1u) << log.all();
  EXPECT_NE(log[0].find("memory"), std::string::npos) << log[0];
  EXPECT_FALSE(store->persistent());
  EXPECT_EQ(store->file(), file);
  store->setString("Nombre", "Aiko");
  store->save();
  EXPECT_EQ(store->getString("Nombre"), "Aiko");
  EXPECT_EQ(readBytes(folder / "notafolder"), "x");
}

TEST(StoreDamageTest, RowsOfUnknownKindAreSkippedButLeftInTheFile) {
  TempDir folder;
  const fs::path file = folder / "store.db";
  Store::open(file)->setInt("puntos", 10);
  execSql(file,
          "INSERT INTO kv VALUES('odd', 7, 1);"
          "INSERT INTO kv VALUES('wide', 0, 1099511627776);"
          "INSERT INTO kv VALUES('nullText', 2, NULL);");
  LogLines log;
  {
    auto store = Store::open(file, log.sink());
    EXPECT_EQ(log.size(), 3u) << log.all();
    EXPECT_EQ(store->keys(), std::vector<std::string>{"puntos"});
    EXPECT_EQ(store->getInt("puntos"), 10);
    EXPECT_EQ(store->getInt("wide", -1), -1);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*) FROM kv", -1, &s, nullptr);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(s, 0), 4);
  sqlite3_finalize(s);
  sqlite3_close(db);
}

// Another connection holding the write lock for longer than the busy timeout makes a write fail: the value
// must still be readable at once, and the next save must put it into the file.
TEST(StoreDamageTest, WriteThatFailsWhileLockedIsWrittenOnTheNextSave) {
  TempDir folder;
  const fs::path file = folder / "store.db";
  LogLines log;
  auto store = Store::open(file, log.sink());
  store->setInt("before", 1);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO kv VALUES('intruder', 0, 1);", nullptr, nullptr, nullptr),
            SQLITE_OK);
  store->setInt("puntos", 350);
  EXPECT_EQ(store->getInt("puntos"), 350);
  ASSERT_EQ(log.size(), 1u) << log.all();
  EXPECT_NE(log[0].find("puntos"), std::string::npos) << log[0];
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  store->save();
  store.reset();
  auto reopened = Store::open(file);
  EXPECT_EQ(reopened->getInt("puntos"), 350);
  EXPECT_EQ(reopened->getInt("before"), 1);
}

}  // namespace
}  // namespace qv
