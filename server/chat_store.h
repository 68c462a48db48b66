// The chat's store: the database (SQLite or PostgreSQL) with the recent messages and every known
// player kept in memory in front of it, so that reads answer from the last committed state even
// while the database is locked, full or out of reach.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/chat_backend.h"

namespace qv {

class WriteQueue;

struct StoreOptions {
    int cache_messages = 5000;            // the newest messages kept in memory (at least the history limit)
    std::size_t write_queue_limit = 4096;  // writes that may wait at once
};

// The answer to "what is the time of message N": unknown means the memory could not tell.
struct TimeLookup {
    bool known = false;
    std::optional<MicroTime> time;  // nothing: no such message
};

// Thread-safe. Writes go through one writer thread; reads come from memory where it holds the
// answer, else from the database.
class ChatStore {
public:
    // `database` is a file path (SQLite) or a "postgresql://" URL. Throws when it cannot open it.
    ChatStore(const std::string& database, bool synchronous_full, StoreOptions options = {});
    ~ChatStore();
    ChatStore(const ChatStore&) = delete;
    ChatStore& operator=(const ChatStore&) = delete;

    // Writes return once committed; they throw DatabaseUnavailable when the database cannot take
    // them now (at once while it stays so), or another exception when the write is at fault.
    StoredMessage add_message(const NewMessage& message, MicroTime now);
    // The same without waiting: `done` runs on the writer thread with the stored message, or with
    // the error. Throws DatabaseUnavailable at once, as add_message, without calling `done`.
    using MessageDone = std::function<void(std::exception_ptr, const StoredMessage&)>;
    void add_message_async(const NewMessage& message, MicroTime now, MessageDone done);
    // How a thread that posts (an event loop) commits the posts itself a moment later, instead of
    // handing them to the writer thread: `defer` runs a function on the calling thread after the
    // work ready now, or answers false. Used only for a database on this machine whose commits do
    // not wait for the disk; set it before the first write.
    using Defer = std::function<bool(std::function<void()>)>;
    void commit_posts_on_caller(Defer defer);
    // Queues a prune and returns.
    void prune_soon(MicroTime before);
    void set_presence(const PlayerPresence& presence, MicroTime now, std::string_view address = {});
    void save_creature(const CreatureRecord& record, MicroTime now);
    // Deletes messages and player records older than `before`.
    void prune(MicroTime before);

    // Message reads, oldest first. An empty `destino` reads the public conversation (public
    // messages and invitations to known devices), else only the messages sent to that target.
    // With `memory_only` they answer nothing when the answer needs the database; otherwise they
    // may throw DatabaseUnavailable.
    // The newest `limit` messages.
    std::optional<std::vector<StoredMessage>> newest(std::string_view destino, int limit, bool memory_only = false);
    // The oldest `limit` messages after `after_id`, or after the time `after`.
    std::optional<std::vector<StoredMessage>> after_id(std::string_view destino, std::int64_t after_id, int limit,
                                                       bool memory_only = false);
    std::optional<std::vector<StoredMessage>> after_time(std::string_view destino, MicroTime after, int limit,
                                                         bool memory_only = false);
    TimeLookup message_time(std::int64_t id, bool memory_only = false);
    // True when (id, time) names the newest message, so nothing came after it.
    bool is_newest(std::int64_t id, MicroTime time) const;
    std::int64_t message_count();
    // Changes after every change to what a public fetch shows; a reply built after reading
    // version v shows the conversation as of v or later.
    std::int64_t messages_version() const;

    // Online players seen at `since` or later, the most recent first. A player is seen when it
    // announces itself, posts, or when a fetch comes from the address it last announced from.
    std::vector<PlayerEntry> present_players(MicroTime since, int limit);
    // A fetch came from `address` at `now`.
    void note_fetch(std::string_view address, MicroTime now);

    std::optional<CreatureRecord> creature(std::string_view cliente);

    // Writes the addresses that fetched since the last time to the database (done every few
    // seconds by the store's own thread; public for tests).
    void flush_fetch_addresses(MicroTime now);
    // Reads the messages other servers wrote, and the players when `players` (done on their
    // notices and every second by the store's own thread when the database is shared).
    void sync_from_database(bool players = true);

private:
    struct Player {
        std::string nombre, address;
        bool online = false;
        MicroTime last_seen = 0;
    };
    // What a transaction did, published to memory once it commits.
    struct Staged {
        std::vector<StoredMessage> messages;
        std::vector<std::pair<std::string, Player>> players;
        std::vector<std::pair<std::string, MicroTime>> posted;  // who posted when: posting counts as being seen
        std::optional<MicroTime> pruned_before;
    };

    bool visible(const StoredMessage& m, std::string_view destino) const;  // with mutex_ held
    void after_transaction(bool committed);
    void append(std::vector<StoredMessage> messages);  // with mutex_ held
    void housekeeping();
    void reload_players();

    StoreOptions options_;
    bool synchronous_full_;
    std::unique_ptr<ChatBackend> db_;

    mutable std::shared_mutex mutex_;
    std::deque<StoredMessage> recent_;  // by ID; every message with a greater ID than floor_id_
    std::int64_t floor_id_ = 0;
    MicroTime floor_time_ = 0;          // every message later than this is in recent_
    bool everything_ = true;            // no message exists at or below the floor
    std::unordered_map<std::string, Player> players_;  // every known device
    std::atomic<std::int64_t> newest_id_{0};
    std::atomic<MicroTime> newest_time_{0};
    std::atomic<std::int64_t> version_{0};

    std::mutex fetches_mutex_;
    std::unordered_map<std::string, MicroTime> fetched_;  // address: last fetch not yet written
    std::unordered_map<std::string, MicroTime> last_fetch_;  // address: last fetch

    Staged staged_;  // whoever runs the transaction (one at a time)
    Defer defer_;
    std::mutex sync_mutex_;

    std::mutex house_mutex_;
    std::condition_variable house_wake_;
    bool house_stopping_ = false;
    std::thread house_;
    std::unique_ptr<WriteQueue> writes_;  // last: its thread stops before anything above goes
};

}  // namespace qv
