// One SQLite connection with its prepared statements, and the error type both throw.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "server/sqlite_statement.h"

namespace qv {

class SqliteError : public std::runtime_error {
public:
    explicit SqliteError(const std::string& what, int code = 1) : std::runtime_error(what), code_(code) {}
    int code() const { return code_; }  // SQLite's primary result code
    // Busy, locked, full disk, I/O error, read-only: the database cannot take writes for now, and
    // nothing is wrong with the request.
    bool unavailable() const;

private:
    int code_;
};

class SqliteConnection {
public:
    enum class Role { Writer, Reader, Checkpointer };

    // Opens (and creates) the database with a busy timeout (`busy_ms`). The writer switches the file to WAL
    // (it stays so) and leaves checkpoints to the checkpointer; a reader refuses to change anything.
    SqliteConnection(const std::string& path, Role role, bool synchronous_full, int busy_ms = 5000);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // For fixed SQL only (schema, pragmas, transactions): nothing from a request goes here.
    void exec(const char* sql);

    // The statement for `sql`, prepared once per connection. `sql` must be a string literal:
    // its address is the cache key.
    SqliteStatement& statement(const char* sql);

    std::int64_t last_insert_id() const;
    // How long a statement waits for another connection's lock before it fails as busy.
    void set_busy_timeout(int busy_ms);
    // Copies the write-ahead log into the database: `wait` false copies what it can without
    // waiting for anyone; true holds off writers until all of it is copied and the log can start
    // over. Returns the frames in the log, or -1 when SQLite was busy.
    int checkpoint(bool wait);

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, std::unique_ptr<SqliteStatement>> statements_;
};

}  // namespace qv
