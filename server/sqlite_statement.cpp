// Thin RAII over sqlite3_stmt that turns every failure into an exception with SQLite's message.
#include "server/sqlite_statement.h"

#include <sqlite3.h>

#include "server/sqlite_connection.h"

namespace qv {

// Prepares one SQL text, binds values to it, steps through the rows and reads their columns. A use
// goes bind, step, column reads while step() returns true, then reset() before the next bind;
// run() does the stepping and the reset itself. A failed prepare, bind or step throws SqliteError
// with the connection's message.
SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    const int rc = sqlite3_prepare_v3(db, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    if (rc != SQLITE_OK) throw SqliteError(std::string("prepare: ") + sqlite3_errmsg(db), rc);
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::check(int rc, int index) const {
    if (rc != SQLITE_OK)
        throw SqliteError("bind " + std::to_string(index) + ": " + sqlite3_errmsg(db_));
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
    check(sqlite3_bind_int64(stmt_, index, value), index);
    return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's buffer may go away
// before step().
SqliteStatement& SqliteStatement::bind(int index, std::string_view value) {
    // A default string_view has no data pointer, which SQLite would take for NULL.
    check(sqlite3_bind_text(stmt_, index, value.data() ? value.data() : "", int(value.size()), SQLITE_TRANSIENT),
          index);
    return *this;
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw SqliteError(std::string("step: ") + sqlite3_errmsg(db_), rc);
}

void SqliteStatement::run() {
    StatementReset reset(*this);
    while (step()) {
    }
}

void SqliteStatement::reset() {
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps bound values; without this, a parameter not bound next time would
    // silently reuse the old one.
    sqlite3_clear_bindings(stmt_);
}

std::int64_t SqliteStatement::column_int(int index) const { return sqlite3_column_int64(stmt_, index); }

std::string SqliteStatement::column_text(int index) const {
    // Fetched before the byte count, since the fetch may convert the value and change its size.
    // SQL NULL becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
    return text ? std::string(text, std::size_t(sqlite3_column_bytes(stmt_, index))) : std::string();
}

}  // namespace qv
