// The SQLite file behind the key-value store: one connection, its prepared statements and its durability rules.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qv {

// The index of each alternative is the "kind" column on disk: 0 integer, 1 float, 2 text. Do not reorder.
using StoreValue = std::variant<int32_t, float, std::string>;
using StoreEntries = std::map<std::string, StoreValue, std::less<>>;

class StoreDatabase {
 public:
  struct Opened {
    std::unique_ptr<StoreDatabase> db;   // null when the file could not be used
    StoreEntries entries;                // every readable row
    std::vector<std::string> skipped;    // keys of rows with an unknown kind or a value that does not fit it
    // The file exists and SQLite finds it unusable as a store (corrupt, not a database, another program's
    // tables, a row it cannot load, a folder in its place). Failures of the place rather than the file (it
    // cannot be written, a full disk, a folder where a side file goes, another writer) never set this.
    bool damaged = false;
    std::string error;                   // why db is null
  };

  // Opens or creates the file in WAL mode and reads every row. Never throws.
  static Opened open(const std::filesystem::path& file);
  // Reads every row of an existing file without writing anything, for a file the store cannot write: db stays
  // null, and `error` is empty when the rows were read. Never throws.
  static Opened read(const std::filesystem::path& file);
  // Renames a damaged store and its SQLite side files (-wal, -shm) to `aside`, keeping them for a post-mortem.
  static bool moveAside(const std::filesystem::path& file, const std::filesystem::path& aside, std::string& error);

  ~StoreDatabase();
  StoreDatabase(const StoreDatabase&) = delete;
  StoreDatabase& operator=(const StoreDatabase&) = delete;

  // Each write is its own autocommit transaction: once it returns true the row is in the WAL,
  // which the OS keeps even if the process dies right after.
  bool write(std::string_view key, const StoreValue& value);
  bool clear();
  // Rewrites the whole table from the given entries in one transaction; used after a write failed.
  bool replaceAll(const StoreEntries& entries);
  // One tiny commit with synchronous=FULL: its fsync of the WAL also flushes every earlier frame.
  bool makeDurable();

  const std::string& lastError() const { return lastError_; }

 private:
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* s) const;
  };
  struct ConnectionCloser {
    void operator()(sqlite3* db) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
  using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

  explicit StoreDatabase(Connection db);
  bool checkSound();
  bool configure();
  bool createSchema();
  bool prepareAll();
  bool prepare(Statement& out, const char* sql);
  bool readAll(Opened& out);
  bool hasTable(const char* name, bool& found);
  bool step(sqlite3_stmt* s);
  bool exec(const char* sql);
  bool execWaitingForLocks(const char* sql);
  bool queryText(const char* sql, std::string& result);
  void rollbackKeepingError();
  void remember();   // keeps the connection's last error for lastError()
  void bindValue(sqlite3_stmt* s, int index, const StoreValue& value);

  Connection db_;   // declared first so that the statements are finalized before it closes
  Statement upsert_;
  Statement deleteAll_;
  Statement selectAll_;
  Statement saveMark_;
  int lastCode_ = 0;
  std::string lastError_;
};

}  // namespace qv
