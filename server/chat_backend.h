// Where the chat's messages, players and creatures are kept: SQLite in a file for one server, or
// PostgreSQL shared by several. ChatStore keeps the recent part in memory in front of it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "server/creature_fields.h"
#include "server/message_time.h"

namespace qv {

struct NewMessage {
    std::string nombre, msg, idtel, destino;  // texts decoded; idtel and destino as sent
    int lang = 42;
    std::int64_t client_time = 0;
};

struct StoredMessage {
    std::int64_t id = 0;
    MicroTime time = 0;
    std::string nombre, msg, idtel, destino;
};

struct PlayerPresence {
    std::string idtel, nombre;
    int lang = 42;
    bool online = true;
    std::int64_t client_time = 0;
};

struct PlayerEntry {
    std::string nombre, idtel;
};

// A player as stored: `address` is where its last announcement came from, so that polls from
// there keep it listed.
struct PlayerRecord {
    std::string idtel, nombre, address;
    bool online = false;
    MicroTime last_seen = 0;
};

// The database cannot take the request now (locked, busy, full, unreachable); nothing is wrong
// with the request, and it may be tried again later.
class DatabaseUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ChatBackend {
public:
    virtual ~ChatBackend() = default;

    // The writer: one thread calls these, one transaction at a time. Every write method may throw
    // DatabaseUnavailable, or another exception when the write itself is at fault.
    virtual void begin() = 0;
    // Begins only if it need not wait for another process's lock: false, with nothing begun, when
    // it would have to.
    virtual bool begin_now() { return false; }
    virtual void commit() = 0;
    virtual void rollback() noexcept = 0;
    // Gives the message the next ID and a time later than every earlier message's.
    virtual StoredMessage insert_message(const NewMessage& message, MicroTime now) = 0;
    virtual void set_presence(const PlayerPresence& presence, std::string_view address, MicroTime now) = 0;
    // Marks the online players last announced from `addresses` as seen at `now`.
    virtual void touch_addresses(const std::vector<std::string>& addresses, MicroTime now) = 0;
    virtual void save_creature(const CreatureRecord& record, MicroTime now) = 0;
    virtual void prune(MicroTime before) = 0;

    // Readers: any thread. `destino` empty reads the public conversation (public messages and
    // invitations to known devices), else the messages sent to that target.
    // All kinds of message after `after_id`, oldest first, at most `limit`.
    virtual std::vector<StoredMessage> all_after(std::int64_t after_id, int limit) = 0;
    // The newest `limit` messages of every kind, oldest first.
    virtual std::vector<StoredMessage> all_newest(int limit) = 0;
    virtual std::vector<StoredMessage> after_id(std::string_view destino, std::int64_t after_id, int limit) = 0;
    virtual std::vector<StoredMessage> after_time(std::string_view destino, MicroTime after, int limit) = 0;
    virtual std::vector<StoredMessage> newest(std::string_view destino, int limit) = 0;
    virtual std::optional<MicroTime> message_time(std::int64_t id) = 0;
    virtual std::int64_t message_count() = 0;
    virtual std::vector<PlayerRecord> players() = 0;
    virtual std::optional<CreatureRecord> creature(std::string_view cliente) = 0;

    // True when other processes write to the same database (then `watch` tells of their writes).
    virtual bool shared() const { return false; }
    // Calls `changed` from a thread of its own whenever another process may have written (with
    // true when players may have changed too). Stopped by the destructor.
    virtual void watch(std::function<void(bool players)> changed) { (void)changed; }
};

}  // namespace qv
