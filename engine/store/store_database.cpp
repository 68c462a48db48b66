// The SQLite file behind the key-value store: one connection, its prepared statements and its durability rules.
#include "engine/store/store_database.h"

#include <sqlite3.h>

#include <fcntl.h>    // Required for: open() of the folder to fsync it
#include <unistd.h>   // Required for: fsync(), close()

#include <bit>
#include <cctype>
#include <chrono>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>

namespace qv {
namespace fs = std::filesystem;

namespace {

// Another process holding the write lock (a second copy of the game, a debugging sqlite3 shell) only holds it
// for the length of one commit; a second is plenty and still short enough not to freeze a frame loop for long.
constexpr int kBusyTimeoutMs = 1000;

// SQLite keeps each table's CREATE text as written, less "IF NOT EXISTS": the open compares it with these.
#define kKvTable "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID"
#define kMetaTable "CREATE TABLE kv_meta(name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID"
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS kv_meta(name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";

// Floats are kept as their 32-bit pattern in an INTEGER: SQLite turns a NaN REAL into NULL, and the pattern
// keeps every float (NaN payloads, -0.0, denormals) exact.
int64_t floatBits(float f) { return std::bit_cast<int32_t>(f); }

bool fitsInt32(int64_t v) {
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// Failures of the place the file lives in, not of the file: it cannot be written (a read-only file or folder,
// a folder where a side file goes), the disk is full or failing, another writer holds the lock.
bool saysNothingOfTheFile(int code) {
  switch (code & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_NOLFS:
    case SQLITE_INTERRUPT:
    case SQLITE_PROTOCOL:
      return true;
    default:
      return false;
  }
}

// SQLite answers "out of memory" when the machine has none, and also when a damaged file claims a value
// larger than any allocation. The store's rows are small; if this much can still be had, the file is to blame.
constexpr sqlite3_uint64 kMemoryProbeBytes = 16u << 20;

bool memoryToSpare() {
  void* p = sqlite3_malloc64(kMemoryProbeBytes);
  sqlite3_free(p);
  return p != nullptr;
}

// Whether a failure while opening or reading an existing file means the file is no usable store.
bool blamesTheFile(int code) {
  if ((code & 0xff) == SQLITE_NOMEM) return memoryToSpare();
  return !saysNothingOfTheFile(code);
}

bool pathTaken(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

bool isFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// A header naming a write format newer than this SQLite's: it reads the file but refuses every write, which
// looks like a read-only file though the file system would let us write it.
bool newerWriteFormat(const fs::path& file) {
  char header[19] = {};
  std::ifstream in(file, std::ios::binary);
  if (!in.read(header, sizeof header)) return false;
  return std::memcmp(header, "SQLite format 3", 16) == 0 && static_cast<unsigned char>(header[18]) > 2;
}

// A write-ahead log with frames in it: a read that ignores it (an immutable open) would show older values.
bool walHasFrames(const fs::path& file) {
  std::error_code ec;
  const fs::path wal = file.string() + "-wal";
  return fs::is_regular_file(wal, ec) && fs::file_size(wal, ec) > 0 && !ec;
}

// The path as a file: URI, bytes outside the unreserved set percent-encoded ("?", "#" and "%" are common in
// folder names and would end or escape the path).
std::string fileUri(const fs::path& file, const char* query) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "file:";
  for (const unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out + "?" + query;
}

// A new file's name only survives power loss once its folder has been flushed too.
void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// sqlite3_bind_text with a null pointer would store NULL instead of an empty text.
void bindText(sqlite3_stmt* s, int index, std::string_view text) {
  sqlite3_bind_text64(s, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string columnBytes(sqlite3_stmt* s, int column) {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, column));
  const int size = sqlite3_column_bytes(s, column);
  return bytes ? std::string(bytes, static_cast<size_t>(size)) : std::string();
}

// One row as stored, or nothing when its kind is unknown or its value does not fit the kind.
std::optional<StoreValue> decodeRow(sqlite3_stmt* s) {
  const int64_t kind = sqlite3_column_int64(s, 1);
  const int type = sqlite3_column_type(s, 2);
  if ((kind == 0 || kind == 1) && type == SQLITE_INTEGER) {
    const int64_t v = sqlite3_column_int64(s, 2);
    if (!fitsInt32(v)) return std::nullopt;
    if (kind == 0) return StoreValue{static_cast<int32_t>(v)};
    return StoreValue{std::bit_cast<float>(static_cast<int32_t>(v))};
  }
  if (kind == 2 && (type == SQLITE_TEXT || type == SQLITE_BLOB)) return StoreValue{columnBytes(s, 2)};
  return std::nullopt;
}

}  // namespace

void StoreDatabase::StatementFinalizer::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
void StoreDatabase::ConnectionCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

StoreDatabase::StoreDatabase(Connection db) : db_(std::move(db)) {}
StoreDatabase::~StoreDatabase() = default;

StoreDatabase::Opened StoreDatabase::open(const fs::path& file) {
  Opened out;
  const bool existed = pathTaken(file);
  if (existed && isFolder(file)) {
    out.error = "a folder is in its place";
    out.damaged = true;
    return out;
  }
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  Connection connection(raw);   // a handle comes back even on failure and must be closed
  if (rc != SQLITE_OK) {
    out.error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    out.damaged = existed && (blamesTheFile(rc) || newerWriteFormat(file));
    return out;
  }
  // Until the file has proven sound, closing must not checkpoint a leftover WAL into it (or delete that WAL):
  // both belong to the copy that is moved aside.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  std::unique_ptr<StoreDatabase> db(new StoreDatabase(std::move(connection)));
  if (!db->configure() || !db->readAll(out)) {
    out.error = db->lastError_;
    out.damaged = existed && (blamesTheFile(db->lastCode_) || newerWriteFormat(file));
    out.entries.clear();
    out.skipped.clear();
    return out;
  }
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  if (!existed) syncFolder(file.parent_path());
  out.db = std::move(db);
  return out;
}

// A read-only connection first; when SQLite cannot even read that way (a read-only folder where the
// shared-memory file would go, a full disk, a folder in place of the log), an immutable one, which reads the
// main file alone and is only right when no log holds newer pages.
StoreDatabase::Opened StoreDatabase::read(const fs::path& file) {
  Opened out;
  if (!pathTaken(file)) {
    out.error = "there is no file";
    return out;
  }
  if (isFolder(file)) {
    out.error = "a folder is in its place";
    out.damaged = true;
    return out;
  }
  int code = SQLITE_CANTOPEN;
  for (const char* query : {"mode=ro", "immutable=1"}) {
    if (std::strcmp(query, "immutable=1") == 0 && walHasFrames(file)) break;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(fileUri(file, query).c_str(), &raw,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection connection(raw);
    if (rc != SQLITE_OK) {
      code = rc;
      out.error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
      continue;
    }
    std::unique_ptr<StoreDatabase> db(new StoreDatabase(std::move(connection)));
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    bool hasKv = false;
    if (db->checkSound() && db->hasTable("kv", hasKv) &&
        (!hasKv || (db->prepare(db->selectAll_, "SELECT key, kind, value FROM kv") && db->readAll(out)))) {
      out.error.clear();
      return out;
    }
    code = db->lastCode_;
    out.error = db->lastError_;
    out.entries.clear();
    out.skipped.clear();
    if (blamesTheFile(code)) break;   // reading the main file alone would not mend it
  }
  out.damaged = blamesTheFile(code);
  return out;
}

bool StoreDatabase::moveAside(const fs::path& file, const fs::path& aside, std::string& error) {
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  // A WAL left next to a fresh file would be replayed into it, so the side files go along with the store;
  // one that cannot be moved is deleted rather than left behind.
  for (const char* side : {"-wal", "-shm", "-journal"}) {
    const fs::path from = file.string() + side;
    if (!pathTaken(from)) continue;
    fs::rename(from, aside.string() + side, ec);
    if (ec) fs::remove_all(from, ec);
    if (ec) {
      error = "cannot move " + from.string() + ": " + ec.message();
      return false;
    }
  }
  syncFolder(file.parent_path());
  return true;
}

bool StoreDatabase::configure() {
  sqlite3_extended_result_codes(db_.get(), 1);
  sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
  if (sqlite3_db_readonly(db_.get(), "main") == 1) {
    lastCode_ = SQLITE_READONLY;
    lastError_ = "the file cannot be written";
    return false;
  }
  return checkSound() && createSchema() && execWaitingForLocks("PRAGMA journal_mode=WAL") &&
         exec("PRAGMA synchronous=NORMAL");
}

bool StoreDatabase::checkSound() {
  std::string check;
  if (!queryText("PRAGMA quick_check(1)", check)) return false;
  if (check != "ok") {
    lastCode_ = SQLITE_CORRUPT;
    lastError_ = "integrity check: " + check;
    return false;
  }
  // The store never makes triggers or views, and its two tables are exactly as it makes them: anything else
  // is some other program's database (a trigger could run forever on the first set, a CHECK could refuse
  // every write).
  std::string extras;
  if (!queryText("SELECT count(*) FROM sqlite_master WHERE type IN ('trigger', 'view') OR (type = 'index' AND sql IS NOT NULL) "
                 "OR (type = 'table' AND "
                 "name IN ('kv', 'kv_meta') AND sql NOT IN ('" kKvTable "', '" kMetaTable "'))",
                 extras))
    return false;
  if (extras != "0") {
    lastCode_ = SQLITE_CORRUPT;
    lastError_ = "the file holds tables, triggers or views the store does not make: not a store";
    return false;
  }
  return true;
}

bool StoreDatabase::hasTable(const char* name, bool& found) {
  Statement s;
  if (!prepare(s, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1")) return false;
  sqlite3_bind_text(s.get(), 1, name, -1, SQLITE_STATIC);
  const int rc = sqlite3_step(s.get());
  if (rc != SQLITE_ROW) {
    remember();
    return false;
  }
  found = sqlite3_column_int(s.get(), 0) > 0;
  return true;
}

// Switching to WAL needs the exclusive lock and SQLite does not call the busy handler for it, so two copies
// of the game starting together would see "database is locked"; retry here for as long as the busy timeout.
bool StoreDatabase::execWaitingForLocks(const char* sql) {
  for (int waited = 0; !exec(sql); ++waited) {
    if ((lastCode_ & 0xff) != SQLITE_BUSY || waited >= kBusyTimeoutMs) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The tables are made and every statement compiled inside one transaction: a file whose tables have another
// shape (some other program's database) is rolled back untouched before it is moved aside.
bool StoreDatabase::createSchema() {
  // Only takes effect on a new file. Every set appends one page to the WAL, and a 1 KiB page costs about
  // two thirds of a 4 KiB one to checksum and write; the game's rows are small, a long text simply overflows.
  if (!exec("PRAGMA page_size=1024") || !exec("BEGIN IMMEDIATE")) return false;
  // The save mark is also a write probe: a file SQLite can read but will not write (a header claiming a newer
  // write format, say) must be found now, not after a whole session of writes that never reached it.
  if (exec(kSchema) && prepareAll() && step(saveMark_.get()) && exec("COMMIT")) return true;
  rollbackKeepingError();
  return false;
}

bool StoreDatabase::prepareAll() {
  return prepare(upsert_,
                 "INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3) "
                 "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value") &&
         prepare(deleteAll_, "DELETE FROM kv") && prepare(selectAll_, "SELECT key, kind, value FROM kv") &&
         prepare(saveMark_,
                 "INSERT INTO kv_meta(name, value) VALUES('saves', 1) "
                 "ON CONFLICT(name) DO UPDATE SET value = value + 1");
}

bool StoreDatabase::prepare(Statement& out, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
    remember();
    return false;
  }
  out.reset(raw);
  return true;
}

bool StoreDatabase::readAll(Opened& out) {
  sqlite3_stmt* s = selectAll_.get();
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    std::string key = columnBytes(s, 0);
    if (auto value = decodeRow(s))
      out.entries.insert_or_assign(std::move(key), std::move(*value));
    else
      out.skipped.push_back(std::move(key));
  }
  if (rc != SQLITE_DONE) remember();
  sqlite3_reset(s);
  return rc == SQLITE_DONE;
}

bool StoreDatabase::write(std::string_view key, const StoreValue& value) {
  sqlite3_stmt* s = upsert_.get();
  bindText(s, 1, key);
  sqlite3_bind_int(s, 2, static_cast<int>(value.index()));
  bindValue(s, 3, value);
  return step(s);
}

void StoreDatabase::bindValue(sqlite3_stmt* s, int index, const StoreValue& value) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int32_t>)
          sqlite3_bind_int64(s, index, v);
        else if constexpr (std::is_same_v<T, float>)
          sqlite3_bind_int64(s, index, floatBits(v));
        else
          bindText(s, index, v);
      },
      value);
}

bool StoreDatabase::clear() { return step(deleteAll_.get()); }

bool StoreDatabase::replaceAll(const StoreEntries& entries) {
  if (!exec("BEGIN IMMEDIATE")) return false;
  bool ok = step(deleteAll_.get());
  for (auto it = entries.begin(); ok && it != entries.end(); ++it) ok = write(it->first, it->second);
  if (ok && exec("COMMIT")) return true;
  rollbackKeepingError();
  return false;
}

// PRAGMA synchronous acts while it is compiled, not when a prepared copy is stepped, so it must go through
// exec each time; parsing it costs a few microseconds next to the fsync.
bool StoreDatabase::makeDurable() {
  const bool ok = exec("PRAGMA synchronous=FULL") && step(saveMark_.get());
  exec("PRAGMA synchronous=NORMAL");
  return ok;
}

bool StoreDatabase::step(sqlite3_stmt* s) {
  const int rc = sqlite3_step(s);
  const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
  if (!ok) remember();
  sqlite3_reset(s);
  return ok;
}

bool StoreDatabase::exec(const char* sql) {
  if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  remember();
  return false;
}

bool StoreDatabase::queryText(const char* sql, std::string& result) {
  Statement s;
  if (!prepare(s, sql)) return false;
  const int rc = sqlite3_step(s.get());
  if (rc == SQLITE_ROW) result = columnBytes(s.get(), 0);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) remember();
  return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// The error worth reporting is the one that made us roll back, not anything ROLLBACK itself says.
void StoreDatabase::rollbackKeepingError() {
  const int code = lastCode_;
  const std::string why = lastError_;
  exec("ROLLBACK");
  lastCode_ = code;
  lastError_ = why;
}

void StoreDatabase::remember() {
  lastCode_ = sqlite3_extended_errcode(db_.get());
  lastError_ = sqlite3_errmsg(db_.get());
}

}  // namespace qv
