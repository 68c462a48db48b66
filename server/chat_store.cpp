// SQL of the chat store. Every statement is a fixed literal with bound parameters.
#include "server/chat_store.h"

#include <algorithm>

#include "server/sqlite_connection.h"
#include "server/wal_checkpointer.h"
#include "server/write_queue.h"

namespace qv {

namespace {

// Each index costs a page write per post, so public messages (most of them) touch none: the
// target index is partial, and time order needs no index because it is ID order.
// visibility: 0 public, 1 sent to a known device (an invitation, shown in the public fetch so
// the invited client can see it), 2 a private conversation's message (only fetched by its key).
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
    client_time INTEGER NOT NULL) WITHOUT ROWID;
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
PRAGMA user_version=1;
)sql";

constexpr const char insert_message_sql[] =
    "INSERT INTO messages(ts_us, nombre, msg, idtel, destino, visibility, lang, client_time) "
    "VALUES(?1, ?2, ?3, ?4, ?5, CASE WHEN ?5 = '' THEN 0 "
    "WHEN EXISTS(SELECT 1 FROM players WHERE idtel = ?5) THEN 1 ELSE 2 END, ?6, ?7)";
// Presence is counted in minutes, so a post refreshes it at most once a minute (saving a page write).
constexpr const char touch_player_sql[] =
    "UPDATE players SET last_seen_us = ?2 WHERE idtel = ?1 AND last_seen_us < ?2 - 60000000";
constexpr const char newest_sql[] = "SELECT id, ts_us FROM messages ORDER BY id DESC LIMIT 1";

// Rows come newest first so LIMIT keeps the newest; read_messages turns them around.
constexpr const char public_after_id_sql[] =
    "SELECT id, ts_us, nombre, msg, idtel, destino FROM messages "
    "WHERE id > ?1 AND visibility < 2 ORDER BY id DESC LIMIT ?2";
// "destino <> ''" lets SQLite use the partial index.
constexpr const char target_after_id_sql[] =
    "SELECT id, ts_us, nombre, msg, idtel, destino FROM messages "
    "WHERE id > ?1 AND destino = ?3 AND destino <> '' ORDER BY id DESC LIMIT ?2";
// Times grow with IDs, so what came after a time is a tail of the newest rows.
constexpr const char public_after_time_sql[] =
    "SELECT * FROM (SELECT id, ts_us, nombre, msg, idtel, destino FROM messages "
    "WHERE visibility < 2 ORDER BY id DESC LIMIT ?2) WHERE ts_us > ?1 ORDER BY id DESC";
constexpr const char target_after_time_sql[] =
    "SELECT * FROM (SELECT id, ts_us, nombre, msg, idtel, destino FROM messages "
    "WHERE destino = ?3 AND destino <> '' ORDER BY id DESC LIMIT ?2) WHERE ts_us > ?1 ORDER BY id DESC";
constexpr const char message_time_sql[] = "SELECT ts_us FROM messages WHERE id = ?1";
constexpr const char message_count_sql[] = "SELECT COUNT(*) FROM messages";

constexpr const char set_presence_sql[] =
    "INSERT INTO players(idtel, nombre, lang, online, last_seen_us, client_time) VALUES(?1, ?2, ?3, ?4, ?5, ?6) "
    "ON CONFLICT(idtel) DO UPDATE SET nombre = excluded.nombre, lang = excluded.lang, online = excluded.online, "
    "last_seen_us = excluded.last_seen_us, client_time = excluded.client_time";
constexpr const char present_players_sql[] =
    "SELECT nombre, idtel FROM players WHERE online = 1 AND last_seen_us >= ?1 "
    "ORDER BY last_seen_us DESC LIMIT ?2";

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
constexpr const char read_creature_sql[] =
    "SELECT cliente, nombre, nacimiento, colorojo, colorpiel, sepojos, tamojos, aspecto, forma, piel, boca, "
    "estado, suenio, suciedad, comida, monedas, fondo, fondoactual, props, propactual, facebookid "
    "FROM creatures WHERE cliente = ?1";

constexpr const char prune_messages_sql[] = "DELETE FROM messages WHERE ts_us < ?1";
constexpr const char prune_players_sql[] = "DELETE FROM players WHERE last_seen_us < ?1";

}  // namespace

// A reader connection borrowed from the pool for one request.
class ChatStore::ReaderLease {
public:
    explicit ReaderLease(ChatStore& store) : store_(store) {
        {
            std::lock_guard lock(store_.readers_mutex_);
            if (!store_.idle_readers_.empty()) {
                connection_ = std::move(store_.idle_readers_.back());
                store_.idle_readers_.pop_back();
            }
        }
        if (!connection_)
            connection_ = std::make_unique<SqliteConnection>(store_.path_, SqliteConnection::Role::Reader,
                                                             store_.synchronous_full_);
    }
    ~ReaderLease() {
        std::lock_guard lock(store_.readers_mutex_);
        store_.idle_readers_.push_back(std::move(connection_));
    }
    ReaderLease(const ReaderLease&) = delete;
    ReaderLease& operator=(const ReaderLease&) = delete;

    SqliteStatement& statement(const char* sql) { return connection_->statement(sql); }

private:
    ChatStore& store_;
    std::unique_ptr<SqliteConnection> connection_;
};

ChatStore::ChatStore(const std::string& path, bool synchronous_full)
    : path_(path),
      synchronous_full_(synchronous_full),
      writer_(std::make_unique<SqliteConnection>(path, SqliteConnection::Role::Writer, synchronous_full)) {
    create_schema();
    auto& newest = writer_->statement(newest_sql);
    StatementReset reset(newest);
    if (newest.step()) {
        committed_.newest_id = newest.column_int(0);
        committed_.last_time = newest.column_int(1);
        newest_time_ = committed_.last_time;
        newest_id_ = committed_.newest_id;
    }
    staged_ = committed_;
    checkpointer_ = std::make_unique<WalCheckpointer>(path, synchronous_full, std::chrono::milliseconds(500));
    writes_ = std::make_unique<WriteQueue>(*writer_, [this](bool committed) { after_transaction(committed); });
}

ChatStore::~ChatStore() = default;

void ChatStore::after_transaction(bool committed) {
    if (!committed) {
        staged_ = committed_;
        return;
    }
    if (staged_.messages_changed) {
        newest_time_ = staged_.last_time;  // time first: see newest_id_
        newest_id_ = staged_.newest_id;
        ++version_;
        staged_.messages_changed = false;
    }
    committed_ = staged_;
}

void ChatStore::create_schema() { writer_->exec(schema_sql); }

StoredMessage ChatStore::add_message(const NewMessage& m, MicroTime now) {
    StoredMessage stored;
    writes_->run([&](SqliteConnection& db) {
        // Strictly increasing times keep time order equal to ID order, even if the clock steps back.
        const MicroTime time = std::max(now, staged_.last_time + 1);
        db.statement(insert_message_sql)
            .bind(1, time)
            .bind(2, m.nombre)
            .bind(3, m.msg)
            .bind(4, m.idtel)
            .bind(5, m.destino)
            .bind(6, std::int64_t{m.lang})
            .bind(7, m.client_time)
            .run();
        const std::int64_t id = db.last_insert_id();
        db.statement(touch_player_sql).bind(1, m.idtel).bind(2, now).run();
        staged_.last_time = time;
        staged_.newest_id = id;
        staged_.messages_changed = true;
        stored = {id, time, m.nombre, m.msg, m.idtel, m.destino};
    });
    return stored;
}

std::vector<StoredMessage> ChatStore::read_messages(const char* sql, std::string_view destino, std::int64_t bound,
                                                   int limit) {
    ReaderLease reader(*this);
    auto& statement = reader.statement(sql);
    StatementReset reset(statement);
    statement.bind(1, bound).bind(2, std::int64_t{limit});
    if (!destino.empty()) statement.bind(3, destino);
    std::vector<StoredMessage> rows;
    while (statement.step())
        rows.push_back({statement.column_int(0), statement.column_int(1), statement.column_text(2),
                        statement.column_text(3), statement.column_text(4), statement.column_text(5)});
    std::reverse(rows.begin(), rows.end());
    return rows;
}

std::vector<StoredMessage> ChatStore::messages_after_id(std::string_view destino, std::int64_t after_id, int limit) {
    return read_messages(destino.empty() ? public_after_id_sql : target_after_id_sql, destino, after_id, limit);
}

std::vector<StoredMessage> ChatStore::messages_after_time(std::string_view destino, MicroTime after, int limit) {
    return read_messages(destino.empty() ? public_after_time_sql : target_after_time_sql, destino, after, limit);
}

std::optional<MicroTime> ChatStore::message_time(std::int64_t id) {
    ReaderLease reader(*this);
    auto& statement = reader.statement(message_time_sql);
    StatementReset reset(statement);
    statement.bind(1, id);
    if (!statement.step()) return std::nullopt;
    return statement.column_int(0);
}

std::int64_t ChatStore::messages_version() const { return version_.load(); }

bool ChatStore::is_newest(std::int64_t id, MicroTime time) const {
    return id != 0 && newest_id_.load() == id && newest_time_.load() == time;
}

std::int64_t ChatStore::message_count() {
    ReaderLease reader(*this);
    auto& statement = reader.statement(message_count_sql);
    StatementReset reset(statement);
    return statement.step() ? statement.column_int(0) : 0;
}

void ChatStore::set_presence(const PlayerPresence& p, MicroTime now) {
    writes_->run([&](SqliteConnection& db) {
        db.statement(set_presence_sql)
            .bind(1, p.idtel)
            .bind(2, p.nombre)
            .bind(3, std::int64_t{p.lang})
            .bind(4, std::int64_t{p.online ? 1 : 0})
            .bind(5, now)
            .bind(6, p.client_time)
            .run();
    });
}

std::vector<PlayerEntry> ChatStore::present_players(MicroTime since, int limit) {
    ReaderLease reader(*this);
    auto& statement = reader.statement(present_players_sql);
    StatementReset reset(statement);
    statement.bind(1, since).bind(2, std::int64_t{limit});
    std::vector<PlayerEntry> players;
    while (statement.step()) players.push_back({statement.column_text(0), statement.column_text(1)});
    return players;
}

void ChatStore::save_creature(const CreatureRecord& record, MicroTime now) {
    writes_->run([&](SqliteConnection& db) {
        auto& statement = db.statement(save_creature_sql);
        for (std::size_t i = 0; i < record.size(); ++i) {
            const int index = int(i) + 1;
            if (const auto* text = std::get_if<std::string>(&record[i]))
                statement.bind(index, *text);
            else
                statement.bind(index, std::get<std::int64_t>(record[i]));
        }
        statement.bind(int(record.size()) + 1, now).run();
    });
}

std::optional<CreatureRecord> ChatStore::creature(std::string_view cliente) {
    ReaderLease reader(*this);
    auto& statement = reader.statement(read_creature_sql);
    StatementReset reset(statement);
    statement.bind(1, cliente);
    if (!statement.step()) return std::nullopt;
    CreatureRecord record;
    for (std::size_t i = 0; i < record.size(); ++i) {
        if (creature_fields[i].kind == CreatureFieldKind::Integer)
            record[i] = statement.column_int(int(i));
        else
            record[i] = statement.column_text(int(i));
    }
    return record;
}

void ChatStore::prune(MicroTime before) {
    writes_->run([&](SqliteConnection& db) {
        db.statement(prune_messages_sql).bind(1, before).run();
        db.statement(prune_players_sql).bind(1, before).run();
        staged_.messages_changed = true;
    });
}

}  // namespace qv
