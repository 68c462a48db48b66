// A prepared SQLite statement: values are only ever bound, never spliced into SQL text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace qv {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters are numbered from 1, as in SQLite.
    SqliteStatement& bind(int index, std::int64_t value);
    SqliteStatement& bind(int index, std::string_view value);

    // True while a row is ready; false when done. Throws SqliteError on failure.
    bool step();
    // Runs a statement that returns no rows, then resets it.
    void run();
    // Ready for new bindings; also ends the statement's read transaction.
    void reset();

    std::int64_t column_int(int index) const;
    std::string column_text(int index) const;

private:
    void check(int rc, int index) const;

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement when a scope ends, even by an exception, so no read snapshot lingers.
class StatementReset {
public:
    explicit StatementReset(SqliteStatement& s) : s_(s) {}
    ~StatementReset() { s_.reset(); }
    StatementReset(const StatementReset&) = delete;
    StatementReset& operator=(const StatementReset&) = delete;

private:
    SqliteStatement& s_;
};

}  // namespace qv
