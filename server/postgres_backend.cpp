// SQL of the PostgreSQL store, through libpq. Every statement is a fixed literal with parameters
// sent apart from it.
#include "server/postgres_backend.h"
#include "server/thread_name.h"

#include <libpq-fe.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace qv {

namespace {

// Stores messages, players and creatures in PostgreSQL over three kinds of connection. One writer
// carries each transaction: begin, the write methods, then commit or rollback; nothing here locks
// it, so callers must take turns. Reads borrow a connection from a pool through ReaderLease and
// can run beside each other and the writer. A thread started by watch listens for the notices that
// commits send and passes them to a callback, so servers sharing the database learn of each
// other's writes. A failed statement throws DatabaseUnavailable when a later try may work, and
// std::runtime_error otherwise.
constexpr const char channel_listen_sql[] = "LISTEN quorvain_chat";
constexpr const char channel_notify_sql[] = "NOTIFY quorvain_chat";
// The payload arrives in listen_loop as the notice's extra text and makes it pass true to the
// callback; a plain notice passes false.
constexpr const char channel_notify_players_sql[] = "NOTIFY quorvain_chat, 'players'";

// Two servers starting together must not both create the tables: the advisory lock orders them.
constexpr const char schema_sql[] = R"sql(
BEGIN;
SELECT pg_advisory_xact_lock(727100);
CREATE TABLE IF NOT EXISTS messages(
    id BIGSERIAL PRIMARY KEY,
    ts_us BIGINT NOT NULL,
    nombre TEXT NOT NULL,
    msg TEXT NOT NULL,
    idtel TEXT NOT NULL,
    destino TEXT NOT NULL,
    lang INTEGER NOT NULL,
    client_time BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS messages_by_target ON messages(destino, id) WHERE destino <> '';
CREATE INDEX IF NOT EXISTS messages_by_time ON messages(ts_us);
CREATE TABLE IF NOT EXISTS players(
    idtel TEXT PRIMARY KEY,
    nombre TEXT NOT NULL,
    lang INTEGER NOT NULL,
    online BOOLEAN NOT NULL,
    last_seen_us BIGINT NOT NULL,
    client_time BIGINT NOT NULL,
    address TEXT NOT NULL DEFAULT '');
CREATE INDEX IF NOT EXISTS players_by_address ON players(address);
CREATE INDEX IF NOT EXISTS players_by_seen ON players(last_seen_us);
CREATE TABLE IF NOT EXISTS creatures(
    cliente TEXT PRIMARY KEY,
    nombre TEXT NOT NULL, nacimiento BIGINT NOT NULL, colorojo TEXT NOT NULL, colorpiel TEXT NOT NULL,
    sepojos BIGINT NOT NULL, tamojos BIGINT NOT NULL, aspecto BIGINT NOT NULL, forma BIGINT NOT NULL,
    piel BIGINT NOT NULL, boca BIGINT NOT NULL, estado BIGINT NOT NULL, suenio BIGINT NOT NULL,
    suciedad BIGINT NOT NULL, comida BIGINT NOT NULL, monedas BIGINT NOT NULL, fondo BIGINT NOT NULL,
    fondoactual BIGINT NOT NULL, props BIGINT NOT NULL, propactual BIGINT NOT NULL,
    facebookid TEXT NOT NULL,
    updated_us BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS message_order(
    one BOOLEAN PRIMARY KEY DEFAULT TRUE CHECK (one),
    last_ts_us BIGINT NOT NULL);
INSERT INTO message_order(one, last_ts_us) VALUES (TRUE, 0) ON CONFLICT DO NOTHING;
COMMIT;
)sql";

// A writer waits this long for a lock, and any statement this long, before the database counts as
// unavailable; readers have the same statement limit.
constexpr const char session_sql[] = "SET lock_timeout = '200ms'; SET statement_timeout = '2s'";

// The row lock that puts message IDs in commit order, and the next strictly later time.
constexpr const char next_time_sql[] =
    "UPDATE message_order SET last_ts_us = GREATEST($1::bigint, last_ts_us + 1) RETURNING last_ts_us";
constexpr const char insert_message_sql[] =
    "INSERT INTO messages(ts_us, nombre, msg, idtel, destino, lang, client_time) "
    "VALUES($1, $2, $3, $4, $5, $6, $7) RETURNING id";
// Writes only when the stored time is more than 60 seconds old, so a player who posts often does
// not cost a row update for every message. An unknown idtel updates nothing.
constexpr const char touch_player_sql[] =
    "UPDATE players SET last_seen_us = $2 WHERE idtel = $1 AND last_seen_us < $2::bigint - 60000000";
// Unlike the statement above this has no one-minute threshold, but it passes over players marked
// offline and never moves last_seen_us backwards.
constexpr const char touch_address_sql[] =
    "UPDATE players SET last_seen_us = $2 WHERE address = $1 AND online AND last_seen_us < $2::bigint";
constexpr const char set_presence_sql[] =
    "INSERT INTO players(idtel, nombre, lang, online, last_seen_us, client_time, address) "
    "VALUES($1, $2, $3, $4, $5, $6, $7) "
    "ON CONFLICT(idtel) DO UPDATE SET nombre = excluded.nombre, lang = excluded.lang, online = excluded.online, "
    "last_seen_us = excluded.last_seen_us, client_time = excluded.client_time, address = excluded.address";
// The placeholders follow the order of the values in CreatureRecord, with updated_us last as $22.
// A new field has to be added at the same position here, in read_creature_sql and in
// creature_fields.
constexpr const char save_creature_sql[] =
    "INSERT INTO creatures(cliente, nombre, nacimiento, colorojo, colorpiel, sepojos, tamojos, aspecto, forma, "
    "piel, boca, estado, suenio, suciedad, comida, monedas, fondo, fondoactual, props, propactual, facebookid, "
    "updated_us) VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18, $19, "
    "$20, $21, $22) ON CONFLICT(cliente) DO UPDATE SET nombre = excluded.nombre, "
    "nacimiento = excluded.nacimiento, colorojo = excluded.colorojo, colorpiel = excluded.colorpiel, "
    "sepojos = excluded.sepojos, tamojos = excluded.tamojos, aspecto = excluded.aspecto, forma = excluded.forma, "
    "piel = excluded.piel, boca = excluded.boca, estado = excluded.estado, suenio = excluded.suenio, "
    "suciedad = excluded.suciedad, comida = excluded.comida, monedas = excluded.monedas, fondo = excluded.fondo, "
    "fondoactual = excluded.fondoactual, props = excluded.props, propactual = excluded.propactual, "
    "facebookid = excluded.facebookid, updated_us = excluded.updated_us";
// Column i is stored as element i of the record by creature(), so this order is part of the
// contract. updated_us is left out because the record has no place for it.
constexpr const char read_creature_sql[] =
    "SELECT cliente, nombre, nacimiento, colorojo, colorpiel, sepojos, tamojos, aspecto, forma, piel, boca, "
    "estado, suenio, suciedad, comida, monedas, fondo, fondoactual, props, propactual, facebookid "
    "FROM creatures WHERE cliente = $1";
constexpr const char prune_messages_sql[] = "DELETE FROM messages WHERE ts_us < $1";
constexpr const char prune_players_sql[] = "DELETE FROM players WHERE last_seen_us < $1";

#define QV_COLUMNS "SELECT id, ts_us, nombre, msg, idtel, destino FROM messages "
#define QV_PUBLIC "(destino = '' OR destino IN (SELECT idtel FROM players))"
// The second test looks redundant, but messages_by_target is a partial index on rows with a
// non-empty destino. The planner can't prove that from a parameter alone, so the condition is
// spelled out to keep the index usable.
#define QV_TARGET "destino = $3 AND destino <> ''"
constexpr const char all_after_sql[] = QV_COLUMNS "WHERE id > $1 ORDER BY id LIMIT $2";
// Descending order makes LIMIT keep the highest IDs. The rows come back newest first, and
// messages() turns them round.
constexpr const char all_newest_sql[] = QV_COLUMNS "WHERE id > $1 ORDER BY id DESC LIMIT $2";
constexpr const char public_after_id_sql[] = QV_COLUMNS "WHERE id > $1 AND " QV_PUBLIC " ORDER BY id LIMIT $2";
constexpr const char target_after_id_sql[] = QV_COLUMNS "WHERE id > $1 AND " QV_TARGET " ORDER BY id LIMIT $2";
// Filters by time but sorts by ID. The two orders agree because next_time_sql gives each message a
// strictly later time while holding the row lock that also orders the IDs.
constexpr const char public_after_time_sql[] = QV_COLUMNS "WHERE ts_us > $1 AND " QV_PUBLIC " ORDER BY id LIMIT $2";
constexpr const char target_after_time_sql[] = QV_COLUMNS "WHERE ts_us > $1 AND " QV_TARGET " ORDER BY id LIMIT $2";
constexpr const char public_newest_sql[] = QV_COLUMNS "WHERE id > $1 AND " QV_PUBLIC " ORDER BY id DESC LIMIT $2";
constexpr const char target_newest_sql[] = QV_COLUMNS "WHERE id > $1 AND " QV_TARGET " ORDER BY id DESC LIMIT $2";
#undef QV_COLUMNS
#undef QV_PUBLIC
#undef QV_TARGET
constexpr const char message_time_sql[] = "SELECT ts_us FROM messages WHERE id = $1";
constexpr const char message_count_sql[] = "SELECT COUNT(*) FROM messages";
constexpr const char players_sql[] = "SELECT idtel, nombre, address, online, last_seen_us FROM players";

// SQLSTATE classes and codes that mean "not now" rather than "not this": connection trouble (08),
// out of resources such as a full disk (53), lock time-outs (55P03), cancelled by the statement
// time-out (57014), the server shutting down or starting (57P0x), conflicts worth retrying (40).
bool unavailable_state(const char* state) {
    if (!state) return true;  // no result at all: the connection is gone
    const std::string s(state);
    return s.rfind("08", 0) == 0 || s.rfind("53", 0) == 0 || s.rfind("40", 0) == 0 || s == "55P03" ||
           s == "57014" || s.rfind("57P0", 0) == 0;
}

using Params = std::vector<std::string>;

// Text that is not a number gives 0, and so does a NULL column, which libpq returns as an empty
// string.
std::int64_t to_int(const char* text) { return std::strtoll(text, nullptr, 10); }

}  // namespace

// One connection; a connection found broken is opened again on its next use.
class PostgresBackend::Connection {
public:
    // Does not throw when the database can't be reached: the failed state stays in conn_, to be
    // checked by the owner or by ensure() on first use.
    explicit Connection(const std::string& url) : url_(url) { open(); }
    ~Connection() {
        if (conn_) PQfinish(conn_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    PGconn* raw() { return conn_; }

    // Frees the old handle first, so a pointer taken earlier from raw() is no longer valid after
    // this.
    bool open() {
        if (conn_) PQfinish(conn_);
        const char* keys[] = {"dbname", "connect_timeout", nullptr};
        const char* values[] = {url_.c_str(), "3", nullptr};
        // The final 1 lets the dbname value hold a whole connection URL. Entries after dbname
        // override what the URL says, so the three-second connect timeout applies whatever the URL
        // asks for.
        conn_ = PQconnectdbParams(keys, values, 1);
        if (PQstatus(conn_) != CONNECTION_OK) {
            error_ = PQerrorMessage(conn_);
            return false;
        }
        // These settings belong to the session, not the database, so they are sent again each time
        // the connection is opened.
        PGresult* r = PQexec(conn_, session_sql);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        return ok;
    }

    // PQstatus reports the last known state without asking the server, so a dropped connection is
    // noticed by the statement that fails on it, and the next call opens a new one. A new
    // connection has no open transaction: after a throw between begin() and commit(), the caller
    // must roll back and start again, not carry on.
    void ensure() {
        if (PQstatus(conn_) == CONNECTION_OK) return;
        if (!open()) throw DatabaseUnavailable("cannot reach the database: " + error_);
    }

    // Runs `sql` (one statement with parameters, or several without); throws DatabaseUnavailable
    // or std::runtime_error. The result belongs to the caller.
    PGresult* run(const char* sql, const Params& params = {}) {
        ensure();
        std::vector<const char*> values;
        // The pointers refer to the strings in params, which outlive the call. Values travel as
        // zero-terminated text with no types given, which is why some statements cast their
        // parameters to bigint.
        for (const auto& p : params) values.push_back(p.c_str());
        // PQexec accepts several statements in one string, which the schema script needs;
        // PQexecParams accepts just one. A result that is null counts as a fatal error in
        // PQresultStatus, so it needs no test of its own before the status check.
        PGresult* r = params.empty() ? PQexec(conn_, sql)
                                     : PQexecParams(conn_, sql, int(values.size()), nullptr, values.data(), nullptr,
                                                    nullptr, 0);
        const auto status = PQresultStatus(r);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return r;
        const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        const std::string why = std::string("postgresql: ") + PQerrorMessage(conn_);
        // Decided before PQclear, because state points into the result. The connection is checked
        // as well, since a link that broke can leave an error without a SQLSTATE.
        const bool unavailable = unavailable_state(state) || PQstatus(conn_) != CONNECTION_OK;
        PQclear(r);
        if (unavailable) throw DatabaseUnavailable(why);
        throw std::runtime_error(why);
    }

    void exec(const char* sql, const Params& params = {}) { PQclear(run(sql, params)); }

private:
    std::string url_;
    std::string error_;
    PGconn* conn_ = nullptr;
};

// Borrows a reader connection for one scope. The pool starts with whatever is idle and opens
// another connection when none is, so it grows to the largest number of reads that ever ran at
// once; nothing here shrinks it.
class PostgresBackend::ReaderLease {
public:
    explicit ReaderLease(PostgresBackend& backend) : backend_(backend) {
        {
            std::lock_guard lock(backend_.readers_mutex_);
            if (!backend_.idle_readers_.empty()) {
                connection_ = std::move(backend_.idle_readers_.back());
                backend_.idle_readers_.pop_back();
            }
        }
        // Opened outside the lock, since connecting can take seconds and would hold up other
        // reads, even those that only want to give a connection back.
        if (!connection_) connection_ = std::make_unique<Connection>(backend_.url_);
    }
    ~ReaderLease() {
        std::lock_guard lock(backend_.readers_mutex_);
        // A broken connection goes back too; ensure() reopens it when the next borrower runs a
        // statement.
        backend_.idle_readers_.push_back(std::move(connection_));
    }
    ReaderLease(const ReaderLease&) = delete;
    ReaderLease& operator=(const ReaderLease&) = delete;
    Connection* operator->() { return connection_.get(); }

private:
    PostgresBackend& backend_;
    std::unique_ptr<Connection> connection_;
};

// Result rows as strings, freed on scope exit.
struct Rows {
    // Takes ownership of the result, so the caller must not clear it as well.
    explicit Rows(PGresult* r) : result(r) {}
    ~Rows() { PQclear(result); }
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;
    int count() const { return PQntuples(result); }
    std::string text(int row, int column) const {
        return std::string(PQgetvalue(result, row, column), std::size_t(PQgetlength(result, row, column)));
    }
    std::int64_t integer(int row, int column) const { return to_int(PQgetvalue(result, row, column)); }
    PGresult* result;
};

PostgresBackend::PostgresBackend(const std::string& url) : url_(url) {
    writer_ = std::make_unique<Connection>(url);
    // The Connection constructor keeps quiet about failure, so it is checked here: a server that
    // can't reach its database at start-up fails at once.
    if (PQstatus(writer_->raw()) != CONNECTION_OK)
        throw std::runtime_error("cannot connect to the database: " + std::string(PQerrorMessage(writer_->raw())));
    writer_->exec(schema_sql);
    // The pipe exists to wake the listener thread from poll when the store is destroyed.
    if (::pipe(wake_pipe_) != 0) throw std::runtime_error("pipe failed");
}

PostgresBackend::~PostgresBackend() {
    // The flag is set before the byte is written, so the woken listener sees it. The byte is never
    // read, which keeps the pipe readable and makes later polls return at once. The descriptors
    // are closed only after the join, because the thread polls one of them until it ends.
    stopping_ = true;
    if (wake_pipe_[1] >= 0) {
        const char c = 1;
        [[maybe_unused]] auto ignored = ::write(wake_pipe_[1], &c, 1);
    }
    if (listener_.joinable()) listener_.join();
    for (int fd : wake_pipe_)
        if (fd >= 0) ::close(fd);
}

void PostgresBackend::begin() {
    head_locked_ = false;
    // Clears what an abandoned transaction may have left set; otherwise its notice would go out
    // with this commit.
    notify_ = notify_players_ = false;
    writer_->exec("BEGIN");
}

void PostgresBackend::commit() {
    // Delivered when the transaction commits.
    if (notify_) writer_->exec(notify_players_ ? channel_notify_players_sql : channel_notify_sql);
    // Reached only if the notice was accepted: when NOTIFY throws, nothing is committed and the
    // caller has to roll back.
    writer_->exec("COMMIT");
}

void PostgresBackend::rollback() noexcept {
    try {
        // A broken connection is skipped, because exec would open a new one just to roll back
        // nothing. The server drops an unfinished transaction when its connection ends.
        if (PQstatus(writer_->raw()) == CONNECTION_OK) writer_->exec("ROLLBACK");
    } catch (const std::exception&) {
        // the connection will be opened again on the next transaction
    }
}

StoredMessage PostgresBackend::insert_message(const NewMessage& m, MicroTime now) {
    MicroTime time = 0;
    {
        // Gives the clock time, or one microsecond past the last message if the clock has not
        // moved on: with the last at 1005, a now of 1000 gives 1006. The updated row stays locked
        // until the transaction ends, so inserts from other servers wait and IDs become visible in
        // order.
        Rows r(writer_->run(next_time_sql, {std::to_string(now)}));
        time = r.integer(0, 0);
    }
    // Set only after the update succeeded, so it is true just when this transaction holds the
    // message_order lock.
    head_locked_ = true;
    std::int64_t id = 0;
    {
        Rows r(writer_->run(insert_message_sql, {std::to_string(time), m.nombre, m.msg, m.idtel, m.destino,
                                                  std::to_string(m.lang), std::to_string(m.client_time)}));
        id = r.integer(0, 0);
    }
    // Uses the clock time, not the message's time, which may have been pushed ahead of it.
    writer_->exec(touch_player_sql, {m.idtel, std::to_string(now)});
    notify_ = true;
    return StoredMessage{id, time, m.nombre, m.msg, m.idtel, m.destino};
}

void PostgresBackend::set_presence(const PlayerPresence& p, std::string_view address, MicroTime now) {
    writer_->exec(set_presence_sql, {p.idtel, p.nombre, std::to_string(p.lang), p.online ? "true" : "false",
                                     std::to_string(now), std::to_string(p.client_time), std::string(address)});
    // Both flags are needed: commit() looks at notify_ first and would send nothing if only
    // notify_players_ were set.
    notify_ = notify_players_ = true;
}

// Sends one statement for each address and sets no notice flag, so other servers are not told
// about these refreshed times.
void PostgresBackend::touch_addresses(const std::vector<std::string>& addresses, MicroTime now) {
    for (const auto& address : addresses) writer_->exec(touch_address_sql, {address, std::to_string(now)});
}

void PostgresBackend::save_creature(const CreatureRecord& record, MicroTime now) {
    Params params;
    // Relies on the record's order matching $1 to $21 of the statement. Integers are sent as
    // decimal text and strings as they are.
    for (const auto& value : record) {
        if (const auto* text = std::get_if<std::string>(&value))
            params.push_back(*text);
        else
            params.push_back(std::to_string(std::get<std::int64_t>(value)));
    }
    params.push_back(std::to_string(now));
    writer_->exec(save_creature_sql, params);
}

// One cutoff serves both tables, and rows exactly at it stay. Creatures are not pruned.
void PostgresBackend::prune(MicroTime before) {
    writer_->exec(prune_messages_sql, {std::to_string(before)});
    writer_->exec(prune_players_sql, {std::to_string(before)});
    notify_ = notify_players_ = true;
}

// Runs one of the message queries on a borrowed reader. The column numbers follow the shared
// SELECT list, and the result is oldest first whichever way the query sorted, since newest_first
// reverses it.
std::vector<StoredMessage> PostgresBackend::messages(const char* sql, const Params& params, bool newest_first) {
    ReaderLease reader(*this);
    Rows r(reader->run(sql, params));
    std::vector<StoredMessage> out;
    out.reserve(std::size_t(r.count()));
    for (int i = 0; i < r.count(); ++i)
        out.push_back({r.integer(i, 0), r.integer(i, 1), r.text(i, 2), r.text(i, 3), r.text(i, 4), r.text(i, 5)});
    if (newest_first) std::reverse(out.begin(), out.end());
    return out;
}

std::vector<StoredMessage> PostgresBackend::all_after(std::int64_t after, int limit) {
    return messages(all_after_sql, {std::to_string(after), std::to_string(limit)}, false);
}

std::vector<StoredMessage> PostgresBackend::all_newest(int limit) {
    // BIGSERIAL starts at 1, so the lower bound of 0 lets every message through.
    return messages(all_newest_sql, {"0", std::to_string(limit)}, true);
}

// An empty destino selects the public query, which has no third parameter; passing one would make
// the server reject the statement.
std::vector<StoredMessage> PostgresBackend::after_id(std::string_view destino, std::int64_t after, int limit) {
    if (destino.empty()) return messages(public_after_id_sql, {std::to_string(after), std::to_string(limit)}, false);
    return messages(target_after_id_sql, {std::to_string(after), std::to_string(limit), std::string(destino)}, false);
}

std::vector<StoredMessage> PostgresBackend::after_time(std::string_view destino, MicroTime after, int limit) {
    if (destino.empty())
        return messages(public_after_time_sql, {std::to_string(after), std::to_string(limit)}, false);
    return messages(target_after_time_sql, {std::to_string(after), std::to_string(limit), std::string(destino)},
                    false);
}

std::vector<StoredMessage> PostgresBackend::newest(std::string_view destino, int limit) {
    if (destino.empty()) return messages(public_newest_sql, {"0", std::to_string(limit)}, true);
    return messages(target_newest_sql, {"0", std::to_string(limit), std::string(destino)}, true);
}

std::optional<MicroTime> PostgresBackend::message_time(std::int64_t id) {
    ReaderLease reader(*this);
    Rows r(reader->run(message_time_sql, {std::to_string(id)}));
    // No row means the ID was never stored or has been pruned.
    if (r.count() == 0) return std::nullopt;
    return r.integer(0, 0);
}

std::int64_t PostgresBackend::message_count() {
    ReaderLease reader(*this);
    Rows r(reader->run(message_count_sql));
    return r.integer(0, 0);
}

std::vector<PlayerRecord> PostgresBackend::players() {
    ReaderLease reader(*this);
    Rows r(reader->run(players_sql));
    std::vector<PlayerRecord> out;
    // Booleans arrive in text form as "t" or "f", hence the comparison with "t".
    for (int i = 0; i < r.count(); ++i)
        out.push_back({r.text(i, 0), r.text(i, 1), r.text(i, 2), r.text(i, 3) == "t", r.integer(i, 4)});
    return out;
}

std::optional<CreatureRecord> PostgresBackend::creature(std::string_view cliente) {
    ReaderLease reader(*this);
    Rows r(reader->run(read_creature_sql, {std::string(cliente)}));
    if (r.count() == 0) return std::nullopt;
    CreatureRecord record;
    for (std::size_t i = 0; i < record.size(); ++i) {
        // The kind decides which alternative of the variant is filled. save_creature goes by that
        // alternative when it writes the record back, so creature_fields must agree with the
        // column types.
        if (creature_fields[i].kind == CreatureFieldKind::Integer)
            record[i] = r.integer(0, int(i));
        else
            record[i] = r.text(0, int(i));
    }
    return record;
}

void PostgresBackend::watch(std::function<void(bool)> changed) {
    // While a listener exists, a second call is ignored along with its callback. changed_ is set
    // before the thread starts and not touched here afterwards, so the thread reads it without a
    // lock; the callback runs on that thread.
    if (listener_.joinable()) return;
    changed_ = std::move(changed);
    listener_ = std::thread([this] {
        name_this_thread("qv-pg-listen");
        listen_loop();
    });
}

// One connection that only listens; on each notice (and after each reconnection, when notices
// may have been missed) the store reads what changed.
void PostgresBackend::listen_loop() {
    std::unique_ptr<Connection> conn;
    // An exception that left the thread function would end the whole process, so it stops here.
    auto call = [this](bool players) {
        try {
            changed_(players);
        } catch (const std::exception&) {
            // unreachable for now; the store's own sync tries again
        }
    };
    while (!stopping_) {
        if (!conn || PQstatus(conn->raw()) != CONNECTION_OK) {
            try {
                conn = std::make_unique<Connection>(url_);
                // A subscription ends with its session, so LISTEN is sent again on each new
                // connection. If connecting failed, the constructor said nothing and this call
                // throws after one more attempt.
                conn->exec(channel_listen_sql);
            } catch (const std::exception&) {
                conn.reset();
            }
            if (!conn) {
                // Waits half a second between attempts, but on the wake pipe instead of in a plain
                // sleep, so that shutdown does not have to sit it out.
                pollfd p{wake_pipe_[0], POLLIN, 0};
                ::poll(&p, 1, 500);
                continue;
            }
            // Comes after LISTEN on purpose: a change committed before the subscription is found
            // by this full read, and a later one brings a notice. In the reverse order, a change
            // between the two would be missed.
            call(true);
        }
        // The socket is asked for on every pass because a reconnection can change it.
        pollfd fds[2] = {{PQsocket(conn->raw()), POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}};
        // The one-second limit brings the loop back to check the connection and the stop flag even
        // when nothing arrives.
        if (::poll(fds, 2, 1000) <= 0 || stopping_) continue;
        if (!PQconsumeInput(conn->raw())) continue;  // broken: opened again above
        bool noticed = false, players = false;
        // One wake-up can bring several notices, and all are drained before a single callback. The
        // players flag sticks once set: a plain notice, a "players" one and another plain one give
        // one call with true.
        while (PGnotify* n = PQnotifies(conn->raw())) {
            noticed = true;
            players |= n->extra && std::strcmp(n->extra, "players") == 0;
            PQfreemem(n);
        }
        if (noticed) call(players);
    }
}

}  // namespace qv
