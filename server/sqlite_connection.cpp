// Opening a connection the way the server needs it: WAL, a busy timeout, cached statements.
#include "server/sqlite_connection.h"

#include <sqlite3.h>

namespace qv {

// True for conditions that may pass or lie outside the request, such as a lock, a full disk or an
// I/O error. The mask folds extended codes into their primary one. Constraint and SQL errors give
// false.
bool SqliteError::unavailable() const {
    switch (code_ & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_NOMEM:
    case SQLITE_PROTOCOL:
        return true;
    default:
        return false;
    }
}

SqliteConnection::SqliteConnection(const std::string& path, Role role, bool synchronous_full, int busy_ms) {
    // NOMUTEX leaves out SQLite's locking, so only one thread at a time may use a connection.
    // Readers get the same flags and are kept from writing by query_only.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even on failure; its message must be copied before
        // the close.
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw SqliteError("cannot open " + path + ": " + why, SQLITE_CANTOPEN);
    }
    try {
        sqlite3_busy_timeout(db_, busy_ms);
        if (role == Role::Reader) {
            exec("PRAGMA query_only=1");
        } else {
            exec("PRAGMA journal_mode=WAL");
            exec(synchronous_full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
        }
        if (role == Role::Writer) {
            // Commits then never stop to copy the log; checkpoints have to be started through
            // checkpoint().
            exec("PRAGMA wal_autocheckpoint=0");
            exec("PRAGMA journal_size_limit=67108864");  // the log file shrinks back after a burst
        }
    } catch (...) {
        // The destructor does not run when the constructor throws.
        sqlite3_close(db_);
        throw;
    }
}

SqliteConnection::~SqliteConnection() {
    statements_.clear();  // statements must be finalized before the connection closes
    sqlite3_close(db_);
}

void SqliteConnection::exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string why = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw SqliteError(why, sqlite3_extended_errcode(db_));
    }
}

void SqliteConnection::set_busy_timeout(int busy_ms) { sqlite3_busy_timeout(db_, busy_ms); }

std::int64_t SqliteConnection::last_insert_id() const { return sqlite3_last_insert_rowid(db_); }

// Returns the frames in the log, not the number copied, or -1 on failure. PASSIVE copies what it
// can without waiting; RESTART waits for others within the busy timeout.
int SqliteConnection::checkpoint(bool wait) {
    int frames = 0;
    const int mode = wait ? SQLITE_CHECKPOINT_RESTART : SQLITE_CHECKPOINT_PASSIVE;
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, mode, &frames, nullptr) != SQLITE_OK) return -1;
    return frames;
}

// Prepared on first use, then shared by every caller with the same SQL on this connection, so it
// must be reset before its next use.
SqliteStatement& SqliteConnection::statement(const char* sql) {
    auto& slot = statements_[sql];
    if (!slot) slot = std::make_unique<SqliteStatement>(db_, sql);
    return *slot;
}

}  // namespace qv
