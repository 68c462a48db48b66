// The server's SQLite store: messages, players' presence and creature uploads.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/creature_fields.h"
#include "server/message_time.h"

namespace qv {

class SqliteConnection;
class WalCheckpointer;
class WriteQueue;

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

// Thread-safe. Writes go through one connection on the write queue's thread (SQLite has one
// writer anyway); reads borrow a connection of their own, so polls never wait for a post.
class ChatStore {
public:
    ChatStore(const std::string& path, bool synchronous_full);
    ~ChatStore();
    ChatStore(const ChatStore&) = delete;
    ChatStore& operator=(const ChatStore&) = delete;

    // Stores the message with the next ID and a time later than every earlier message's.
    StoredMessage add_message(const NewMessage& message, MicroTime now);

    // Messages after `after_id` (0: from the start), at most `limit`, the newest ones, oldest first.
    // An empty `destino` reads the public conversation (with invitations to known devices);
    // otherwise only the messages sent to that target.
    std::vector<StoredMessage> messages_after_id(std::string_view destino, std::int64_t after_id, int limit);
    std::vector<StoredMessage> messages_after_time(std::string_view destino, MicroTime after, int limit);
    std::optional<MicroTime> message_time(std::int64_t id);
    // True when (id, time) names the newest message stored, so nothing came after it: the
    // answer to most polls, given without touching the database.
    bool is_newest(std::int64_t id, MicroTime time) const;
    std::int64_t message_count();
    // Changes after every write to the messages; a reply built after reading version v shows
    // the messages as of v or later.
    std::int64_t messages_version() const;

    void set_presence(const PlayerPresence& presence, MicroTime now);
    // Players with the online flag seen at `since` or later, the most recent first.
    std::vector<PlayerEntry> present_players(MicroTime since, int limit);

    void save_creature(const CreatureRecord& record, MicroTime now);
    std::optional<CreatureRecord> creature(std::string_view cliente);

    // Deletes messages and player records older than `before`.
    void prune(MicroTime before);

private:
    class ReaderLease;

    void create_schema();
    std::vector<StoredMessage> read_messages(const char* sql, std::string_view destino, std::int64_t bound, int limit);

    // What the writes have done that readers may learn of; only the writer thread touches it.
    struct WriterState {
        MicroTime last_time = 0;
        std::int64_t newest_id = 0;
        bool messages_changed = false;
    };
    void after_transaction(bool committed);

    std::string path_;
    bool synchronous_full_;
    std::unique_ptr<SqliteConnection> writer_;
    WriterState committed_, staged_;
    // Published after each commit, time first; a reader that sees an ID and then its time saw a
    // consistent pair.
    std::atomic<std::int64_t> newest_id_{0};
    std::atomic<MicroTime> newest_time_{0};
    std::atomic<std::int64_t> version_{0};
    std::mutex readers_mutex_;
    std::vector<std::unique_ptr<SqliteConnection>> idle_readers_;
    std::unique_ptr<WalCheckpointer> checkpointer_;
    std::unique_ptr<WriteQueue> writes_;  // last: its thread stops before anything above goes
};

}  // namespace qv
