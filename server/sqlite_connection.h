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
    using std::runtime_error::runtime_error;
};

class SqliteConnection {
public:
    enum class Role { Writer, Reader };

    // Opens (and creates) the database with a busy timeout. The writer switches the file to WAL
    // (it stays so); a reader refuses to change anything.
    SqliteConnection(const std::string& path, Role role, bool synchronous_full);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // For fixed SQL only (schema, pragmas, transactions): nothing from a request goes here.
    void exec(const char* sql);

    // The statement for `sql`, prepared once per connection. `sql` must be a string literal:
    // its address is the cache key.
    SqliteStatement& statement(const char* sql);

    std::int64_t last_insert_id() const;

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, std::unique_ptr<SqliteStatement>> statements_;
};

}  // namespace qv
