// SQL of the SQLite store. Every statement is a fixed literal with bound parameters.
#include "server/sqlite_backend.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "server/sqlite_connection.h"
#include "server/wal_checkpointer.h"

namespace qv {

namespace {

// A post waits at most this long for the write lock; then the database counts as unavailable.
constexpr int writer_busy_ms = 50;
constexpr int reader_busy_ms = 100;

// Each index costs a page write per post, so public messages (most of them) touch none: the
// target index is partial, and time order needs no index because it is ID order. The column
// "visibility" of older databases is still filled but no longer read: whether a message to a
// device shows in the public conversation is decided when it is read, so an invitation reaches
// a device that announces itself after it was sent.
constexpr const char schema_sql[] = R"sql(
CREATE TABLE IF NOT EXISTS messages(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    ts_us INTEGER NOT NULL,
    nombre TEXT NOT NULL,
    msg TEXT NOT NULL,
    idtel TEXT NOT NULL,
    destino TEXT NOT NULL,
    visibility INTEGER NOT NULL,
    lang INTEGER NOT NULL,
    client_time INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS messages_by_target ON messages(destino, id) WHERE destino <> '';
CREATE TABLE IF NOT EXISTS players(
    idtel TEXT PRIMARY KEY,
    nombre TEXT NOT NULL,
    lang INTEGER NOT NULL,
    online INTEGER NOT NULL,
    last_seen_us INTEGER NOT NULL,
    client_time INTEGER NOT NULL,
    address TEXT NOT NULL DEFAULT '') WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS players_by_seen ON players(last_seen_us);
CREATE TABLE IF NOT EXISTS creatures(
    cliente TEXT PRIMARY KEY,
    nombre TEXT NOT NULL, nacimiento INTEGER NOT NULL, colorojo TEXT NOT NULL, colorpiel TEXT NOT NULL,
    sepojos INTEGER NOT NULL, tamojos INTEGER NOT NULL, aspecto INTEGER NOT NULL, forma INTEGER NOT NULL,
    piel INTEGER NOT NULL, boca INTEGER NOT NULL, estado INTEGER NOT NULL, suenio INTEGER NOT NULL,
    suciedad INTEGER NOT NULL, comida INTEGER NOT NULL, monedas INTEGER NOT NULL, fondo INTEGER NOT NULL,
    fondoactual INTEGER NOT NULL, props INTEGER NOT NULL, propactual INTEGER NOT NULL,
    facebookid TEXT NOT NULL,
    updated_us INTEGER NOT NULL) WITHOUT ROWID;
)sql";
// Version 1 had no address column.
constexpr const char add_address_sql[] = "ALTER TABLE players ADD COLUMN address TEXT NOT NULL DEFAULT ''";
constexpr const char user_version_sql[] = "PRAGMA user_version";

// ?5 is used twice but bound once: the target also decides the stored visibility, 0 for an empty
// target and 1 for any other.
constexpr const char insert_message_sql[] =
    "INSERT INTO messages(ts_us, nombre, msg, idtel, destino, visibility, lang, client_time) "
    "VALUES(?1, ?2, ?3, ?4, ?5, CASE WHEN ?5 = '' THEN 0 ELSE 1 END, ?6, ?7)";
// Presence is counted in minutes, so a post refreshes it at most once a minute (saving a page write).
constexpr const char touch_player_sql[] =
    "UPDATE players SET last_seen_us = ?2 WHERE idtel = ?1 AND last_seen_us < ?2 - 60000000";
// The online condition keeps a player who has signed off from being refreshed by a neighbour
// polling from the same address. The time comparison means last_seen_us can only move forward
// here.
constexpr const char touch_address_sql[] =
    "UPDATE players SET last_seen_us = ?2 WHERE address = ?1 AND online = 1 AND last_seen_us < ?2";
// The highest ID also has the latest time, so this needs one step down the primary key and no
// sort.
constexpr const char newest_time_sql[] = "SELECT ts_us FROM messages ORDER BY id DESC LIMIT 1";

#define QV_COLUMNS "SELECT id, ts_us, nombre, msg, idtel, destino FROM messages "
// A message to a device is public as soon as that device has a row in players, whether or not it
// is online. When pruning removes the row, such messages leave the public conversation again.
#define QV_PUBLIC "(destino = '' OR destino IN (SELECT idtel FROM players))"
// "destino <> ''" lets SQLite use the partial index.
#define QV_TARGET "destino = ?3 AND destino <> ''"
// The message queries share one parameter layout, which rows() relies on: ?1 is the exclusive
// lower bound, ?2 the row limit, and ?3 the target where there is one.
constexpr const char all_after_sql[] = QV_COLUMNS "WHERE id > ?1 ORDER BY id LIMIT ?2";
// Descending order makes the limit keep the newest rows. With IDs 1 to 10 and a limit of 3 it
// yields 10, 9, 8, which rows() turns round to 8, 9, 10.
constexpr const char all_newest_sql[] = QV_COLUMNS "WHERE id > ?1 ORDER BY id DESC LIMIT ?2";
constexpr const char public_after_id_sql[] = QV_COLUMNS "WHERE id > ?1 AND " QV_PUBLIC " ORDER BY id LIMIT ?2";
constexpr const char target_after_id_sql[] = QV_COLUMNS "WHERE id > ?1 AND " QV_TARGET " ORDER BY id LIMIT ?2";
// Times grow with IDs, so what came after a time is what came after the first ID past it.
constexpr const char public_after_time_sql[] = QV_COLUMNS "WHERE ts_us > ?1 AND " QV_PUBLIC " ORDER BY id LIMIT ?2";
constexpr const char target_after_time_sql[] = QV_COLUMNS "WHERE ts_us > ?1 AND " QV_TARGET " ORDER BY id LIMIT ?2";
constexpr const char public_newest_sql[] = QV_COLUMNS "WHERE id > ?1 AND " QV_PUBLIC " ORDER BY id DESC LIMIT ?2";
constexpr const char target_newest_sql[] = QV_COLUMNS "WHERE id > ?1 AND " QV_TARGET " ORDER BY id DESC LIMIT ?2";
#undef QV_COLUMNS
#undef QV_PUBLIC
#undef QV_TARGET
constexpr const char message_time_sql[] = "SELECT ts_us FROM messages WHERE id = ?1";
constexpr const char message_count_sql[] = "SELECT COUNT(*) FROM messages";

// The latest announcement replaces the whole row, including the online flag and the address, so
// signing off is the same statement with online set to 0.
constexpr const char set_presence_sql[] =
    "INSERT INTO players(idtel, nombre, lang, online, last_seen_us, client_time, address) "
    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7) "
    "ON CONFLICT(idtel) DO UPDATE SET nombre = excluded.nombre, lang = excluded.lang, online = excluded.online, "
    "last_seen_us = excluded.last_seen_us, client_time = excluded.client_time, address = excluded.address";
// Returns offline and long unseen players too; whoever reads the list has to filter and limit it.
constexpr const char players_sql[] = "SELECT idtel, nombre, address, online, last_seen_us FROM players";

// Columns in the order of creature_fields.
constexpr const char save_creature_sql[] =
    "INSERT INTO creatures(cliente, nombre, nacimiento, colorojo, colorpiel, sepojos, tamojos, aspecto, forma, "
    "piel, boca, estado, suenio, suciedad, comida, monedas, fondo, fondoactual, props, propactual, facebookid, "
    "updated_us) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, "
    "?20, ?21, ?22) ON CONFLICT(cliente) DO UPDATE SET nombre = excluded.nombre, "
    "nacimiento = excluded.nacimiento, colorojo = excluded.colorojo, colorpiel = excluded.colorpiel, "
    "sepojos = excluded.sepojos, tamojos = excluded.tamojos, aspecto = excluded.aspecto, forma = excluded.forma, "
    "piel = excluded.piel, boca = excluded.boca, estado = excluded.estado, suenio = excluded.suenio, "
    "suciedad = excluded.suciedad, comida = excluded.comida, monedas = excluded.monedas, fondo = excluded.fondo, "
    "fondoactual = excluded.fondoactual, props = excluded.props, propactual = excluded.propactual, "
    "facebookid = excluded.facebookid, updated_us = excluded.updated_us";
// The selected columns must stay in the order of creature_fields, because creature() reads them by
// position. updated_us is left out, as the record has no place for it.
constexpr const char read_creature_sql[] =
    "SELECT cliente, nombre, nacimiento, colorojo, colorpiel, sepojos, tamojos, aspecto, forma, piel, boca, "
    "estado, suenio, suciedad, comida, monedas, fondo, fondoactual, props, propactual, facebookid "
    "FROM creatures WHERE cliente = ?1";

// The comparison is strict: a row stamped exactly at the cutoff stays.
constexpr const char prune_messages_sql[] = "DELETE FROM messages WHERE ts_us < ?1";
constexpr const char prune_players_sql[] = "DELETE FROM players WHERE last_seen_us < ?1";

// SQLite's "busy", "full" and the like become DatabaseUnavailable; anything else stays as it is.
template <class Fn>
auto translate(Fn&& fn) {
    try {
        return fn();
    } catch (const SqliteError& e) {
        // The bare throw below keeps the original exception with its code, so a constraint or SQL
        // error still reaches the caller as SqliteError.
        if (e.unavailable()) throw DatabaseUnavailable(e.what());
        throw;
    }
}

}  // namespace

// Lends one reader connection to one read and puts it back on destruction, even when the read
// throws. Connections are opened without SQLite's own mutex, so this exclusive loan is what keeps
// two threads off the same one. The pool grows to the largest number of reads that ever ran at
// once and is emptied only when the backend is destroyed.
class SqliteBackend::ReaderLease {
public:
    explicit ReaderLease(SqliteBackend& backend) : backend_(backend) {
        {
            // The lock covers only the pool. Opening a new connection happens after it is
            // released, so a slow open does not hold up other reads.
            std::lock_guard lock(backend_.readers_mutex_);
            if (!backend_.idle_readers_.empty()) {
                connection_ = std::move(backend_.idle_readers_.back());
                backend_.idle_readers_.pop_back();
            }
        }
        // If opening fails, the constructor throws and the destructor does not run, so no null
        // connection can get into the pool.
        if (!connection_)
            connection_ = std::make_unique<SqliteConnection>(backend_.path_, SqliteConnection::Role::Reader,
                                                             backend_.synchronous_full_, reader_busy_ms);
    }
    // The read's StatementReset has already ended by now, so the connection returns without a
    // half-read statement that would hold an old snapshot open. The next lease takes from the same
    // end and gets the connection used last, with its statements already prepared.
    ~ReaderLease() {
        std::lock_guard lock(backend_.readers_mutex_);
        backend_.idle_readers_.push_back(std::move(connection_));
    }
    ReaderLease(const ReaderLease&) = delete;
    ReaderLease& operator=(const ReaderLease&) = delete;

    SqliteStatement& statement(const char* sql) { return connection_->statement(sql); }

private:
    SqliteBackend& backend_;
    std::unique_ptr<SqliteConnection> connection_;
};

// The steps depend on each other: the file lock comes before SQLite touches the database, the
// tables before the version check, and the newest time before the first insert. The checkpointer
// must exist before begin() is called, which asks it for its counter.
SqliteBackend::SqliteBackend(const std::string& path, bool synchronous_full)
    : path_(path), synchronous_full_(synchronous_full) {
    owner_fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (owner_fd_ < 0) throw SqliteError("cannot open " + path + ": " + std::strerror(errno), SQLITE_CANTOPEN);
    // LOCK_NB makes a second server fail at once instead of waiting for the first to stop. The
    // kernel drops the lock when the process ends, however it ends, so a crash leaves nothing to
    // clean up.
    if (::flock(owner_fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(owner_fd_);
        throw std::runtime_error("the database " + path +
                                 " is in use by another quorvain-server (several servers share a PostgreSQL "
                                 "database instead)");
    }
    try {
        writer_ = std::make_unique<SqliteConnection>(path, SqliteConnection::Role::Writer, synchronous_full,
                                                     writer_busy_ms);
        // Runs at every start and does nothing where the tables exist. It does not add columns to
        // an existing table, which is why the version step follows.
        writer_->exec(schema_sql);
        auto& version = writer_->statement(user_version_sql);
        std::int64_t v = 0;
        {
            // The inner block resets the statement before the schema may be altered, so no read is
            // still open on this connection.
            StatementReset reset(version);
            if (version.step()) v = version.column_int(0);
        }
        // A new file reports version 0, but its players table was just created with the address
        // column, so only version 1 needs the ALTER. Both then become 2. If the ALTER fails, the
        // version stays at 1 and the next start tries again.
        if (v == 1) writer_->exec(add_address_sql);
        if (v < 2) writer_->exec("PRAGMA user_version=2");
        auto& newest = writer_->statement(newest_time_sql);
        StatementReset reset(newest);
        // With no messages both times stay 0, and the first message can be stamped with the clock
        // as it is.
        if (newest.step()) committed_time_ = newest.column_int(0);
        staged_time_ = committed_time_;
        checkpointer_ = std::make_unique<WalCheckpointer>(path, synchronous_full, std::chrono::milliseconds(500));
    } catch (...) {
        // A constructor that throws gets no destructor call, so the descriptor is closed by hand.
        // The writer goes first, so that the file lock is held until its connection is closed.
        writer_.reset();
        ::close(owner_fd_);
        throw;
    }
}

SqliteBackend::~SqliteBackend() {
    // The checkpointer and the idle readers go before the writer, and the file lock is released
    // last, so another server can't take the file while a connection here is still open. No read
    // may be running at this point, because its lease would return to a destroyed pool.
    checkpointer_.reset();
    {
        std::lock_guard lock(readers_mutex_);
        idle_readers_.clear();
    }
    writer_.reset();  // the last connection to close checkpoints the log into the file
    ::close(owner_fd_);
}

// Our own full checkpoint holds the lock while it copies the log and syncs the file, which may
// take longer than a writer waits for another process: the writer thread waits it out (posts
// queue meanwhile; the event loops do not wait) rather than refusing posts for a second.
void SqliteBackend::begin() {
    // The limit covers all attempts together. Each attempt already waits up to writer_busy_ms
    // inside SQLite, so the loop needs no sleep of its own.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        // The counter must be read before the attempt, so that a checkpoint that starts or ends
        // during the wait shows up as a change.
        const unsigned checkpoints = checkpointer_->full_checkpoints();
        try {
            // IMMEDIATE takes the write lock here, so a conflict appears before any row is written
            // and not at the first insert.
            writer_->exec("BEGIN IMMEDIATE");
            return;
        } catch (const SqliteError& e) {
            // The low byte is the primary code: an extended 517 & 0xff gives 5, SQLITE_BUSY. An
            // odd counter is taken as a full checkpoint in progress. Reading 7 before the attempt
            // counts as ours at once; reading 6 before and 8 after means that one ran in between.
            // Busy with an unchanged even counter comes from somewhere else and is not retried.
            const bool ours = (e.code() & 0xff) == SQLITE_BUSY &&
                              (checkpoints % 2 == 1 || checkpointer_->full_checkpoints() != checkpoints);
            if (ours && std::chrono::steady_clock::now() < give_up) continue;
            // Once the time is up, even a wait on our own checkpoint ends as DatabaseUnavailable.
            if (e.unavailable()) throw DatabaseUnavailable(e.what());
            throw;
        }
    }
}

// The variant of begin() that does not wait. False means only that another holds the lock and
// nothing was started; after true a transaction is open and needs commit() or rollback().
bool SqliteBackend::begin_now() {
    writer_->set_busy_timeout(0);
    try {
        writer_->exec("BEGIN IMMEDIATE");
    } catch (const SqliteError& e) {
        // The normal timeout is restored on failure as well as on success, or later statements on
        // this shared writer would give up at once.
        writer_->set_busy_timeout(writer_busy_ms);
        if ((e.code() & 0xff) == SQLITE_BUSY) return false;
        if (e.unavailable()) throw DatabaseUnavailable(e.what());
        throw;
    }
    writer_->set_busy_timeout(writer_busy_ms);
    return true;
}

void SqliteBackend::commit() {
    translate([&] { writer_->exec("COMMIT"); });
    // Reached only when COMMIT succeeded. After a failure committed_time_ still describes the
    // stored messages, and rollback() returns to it.
    committed_time_ = staged_time_;
}

void SqliteBackend::rollback() noexcept {
    try {
        writer_->exec("ROLLBACK");
    } catch (const SqliteError&) {
        // SQLite may have rolled back already
    }
    // The times handed out in the dropped transaction become free again: with 100 committed and
    // 103 staged, the next message may be stamped 101.
    staged_time_ = committed_time_;
}

// Must run between begin() and commit(). The returned message has its final ID and time but is not
// durable, or visible to the readers, until the commit succeeds.
StoredMessage SqliteBackend::insert_message(const NewMessage& m, MicroTime now) {
    return translate([&] {
        // Strictly increasing times keep time order equal to ID order, even if the clock steps back.
        const MicroTime time = std::max(now, staged_time_ + 1);
        writer_->statement(insert_message_sql)
            .bind(1, time)
            .bind(2, m.nombre)
            .bind(3, m.msg)
            .bind(4, m.idtel)
            .bind(5, m.destino)
            .bind(6, std::int64_t{m.lang})
            .bind(7, m.client_time)
            .run();
        const std::int64_t id = writer_->last_insert_id();
        // Presence takes the real clock, not the adjusted message time. A sender without a row in
        // players changes nothing here, so posting alone does not list anyone.
        writer_->statement(touch_player_sql).bind(1, m.idtel).bind(2, now).run();
        // Set only after both statements have worked, so a failed insert uses up no time.
        staged_time_ = time;
        return StoredMessage{id, time, m.nombre, m.msg, m.idtel, m.destino};
    });
}

void SqliteBackend::set_presence(const PlayerPresence& p, std::string_view address, MicroTime now) {
    translate([&] {
        writer_->statement(set_presence_sql)
            .bind(1, p.idtel)
            .bind(2, p.nombre)
            .bind(3, std::int64_t{p.lang})
            .bind(4, std::int64_t{p.online ? 1 : 0})
            .bind(5, now)
            .bind(6, p.client_time)
            .bind(7, address)
            .run();
    });
}

void SqliteBackend::touch_addresses(const std::vector<std::string>& addresses, MicroTime now) {
    translate([&] {
        // One prepared statement serves all addresses. Each run refreshes every online player who
        // announced from that address, so players behind a shared one are kept listed together.
        for (const auto& address : addresses) writer_->statement(touch_address_sql).bind(1, address).bind(2, now).run();
    });
}

void SqliteBackend::save_creature(const CreatureRecord& record, MicroTime now) {
    translate([&] {
        auto& statement = writer_->statement(save_creature_sql);
        for (std::size_t i = 0; i < record.size(); ++i) {
            // SQLite counts parameters from 1 and the record from 0. The 21 fields fill ?1 to ?21,
            // which leaves ?22 for the update time.
            const int index = int(i) + 1;
            if (const auto* text = std::get_if<std::string>(&record[i]))
                statement.bind(index, *text);
            else
                statement.bind(index, std::get<std::int64_t>(record[i]));
        }
        statement.bind(int(record.size()) + 1, now).run();
    });
}

// Messages and players share one cutoff. The two deletes take effect together only inside the
// caller's transaction. AUTOINCREMENT keeps deleted IDs from being given out again, so a client's
// last seen ID stays a valid starting point after pruning.
void SqliteBackend::prune(MicroTime before) {
    translate([&] {
        writer_->statement(prune_messages_sql).bind(1, before).run();
        writer_->statement(prune_players_sql).bind(1, before).run();
    });
}

template <class Fn>
auto SqliteBackend::read(Fn&& fn) {
    // Translation wraps the lease too, so a reader that can't be opened is reported as
    // DatabaseUnavailable, like a busy read. The result must be a copy, because the connection
    // goes back to the pool as soon as `fn` returns.
    return translate([&] {
        ReaderLease reader(*this);
        return fn(reader);
    });
}

// Runs any of the message queries. `bound` is an ID or a time depending on the statement passed,
// and `newest_first` must match the statement's descending order; the result is oldest first
// either way.
std::vector<StoredMessage> SqliteBackend::rows(const char* sql, std::string_view destino, std::int64_t bound,
                                               int limit, bool newest_first) {
    return read([&](ReaderLease& reader) {
        auto& statement = reader.statement(sql);
        StatementReset reset(statement);
        statement.bind(1, bound).bind(2, std::int64_t{limit});
        // The public statements have no ?3, and SQLite refuses to bind a parameter a statement
        // lacks.
        if (!destino.empty()) statement.bind(3, destino);
        std::vector<StoredMessage> out;
        while (statement.step())
            out.push_back({statement.column_int(0), statement.column_int(1), statement.column_text(2),
                           statement.column_text(3), statement.column_text(4), statement.column_text(5)});
        if (newest_first) std::reverse(out.begin(), out.end());
        return out;
    });
}

std::vector<StoredMessage> SqliteBackend::all_after(std::int64_t after, int limit) {
    return rows(all_after_sql, {}, after, limit, false);
}

// IDs start at 1, so a lower bound of 0 excludes nothing and the statement can keep the common
// layout.
std::vector<StoredMessage> SqliteBackend::all_newest(int limit) { return rows(all_newest_sql, {}, 0, limit, true); }

// An empty `destino` selects the public conversation, otherwise only messages to that device. Rows
// come from just past `after` upwards, so a client further behind than `limit` catches up over
// several calls.
std::vector<StoredMessage> SqliteBackend::after_id(std::string_view destino, std::int64_t after, int limit) {
    return rows(destino.empty() ? public_after_id_sql : target_after_id_sql, destino, after, limit, false);
}

std::vector<StoredMessage> SqliteBackend::after_time(std::string_view destino, MicroTime after, int limit) {
    return rows(destino.empty() ? public_after_time_sql : target_after_time_sql, destino, after, limit, false);
}

std::vector<StoredMessage> SqliteBackend::newest(std::string_view destino, int limit) {
    return rows(destino.empty() ? public_newest_sql : target_newest_sql, destino, 0, limit, true);
}

// Nothing comes back for an ID that was pruned or never given out.
std::optional<MicroTime> SqliteBackend::message_time(std::int64_t id) {
    return read([&](ReaderLease& reader) -> std::optional<MicroTime> {
        auto& statement = reader.statement(message_time_sql);
        StatementReset reset(statement);
        statement.bind(1, id);
        if (!statement.step()) return std::nullopt;
        return statement.column_int(0);
    });
}

std::int64_t SqliteBackend::message_count() {
    return read([&](ReaderLease& reader) -> std::int64_t {
        auto& statement = reader.statement(message_count_sql);
        StatementReset reset(statement);
        return statement.step() ? statement.column_int(0) : 0;
    });
}

// The rows come in no promised order, since the query has no ORDER BY.
std::vector<PlayerRecord> SqliteBackend::players() {
    return read([&](ReaderLease& reader) {
        auto& statement = reader.statement(players_sql);
        StatementReset reset(statement);
        std::vector<PlayerRecord> out;
        while (statement.step())
            out.push_back({statement.column_text(0), statement.column_text(1), statement.column_text(2),
                           statement.column_int(3) == 1, statement.column_int(4)});
        return out;
    });
}

std::optional<CreatureRecord> SqliteBackend::creature(std::string_view cliente) {
    return read([&](ReaderLease& reader) -> std::optional<CreatureRecord> {
        auto& statement = reader.statement(read_creature_sql);
        StatementReset reset(statement);
        statement.bind(1, cliente);
        if (!statement.step()) return std::nullopt;
        CreatureRecord record;
        for (std::size_t i = 0; i < record.size(); ++i) {
            // The field table, not the stored value, decides the type, so each slot holds the
            // alternative its kind calls for. Result columns count from 0, unlike the bound
            // parameters.
            if (creature_fields[i].kind == CreatureFieldKind::Integer)
                record[i] = statement.column_int(int(i));
            else
                record[i] = statement.column_text(int(i));
        }
        return record;
    });
}

}  // namespace qv
