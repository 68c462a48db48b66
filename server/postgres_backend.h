// The chat in a PostgreSQL database that several quorvain-server processes share. Message IDs
// are handed out in commit order (every transaction that adds messages first takes one row lock),
// so a server that reads "everything after my newest" never skips a message that commits late.
// Each commit that changes messages or players sends a notice the other servers listen for.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/chat_backend.h"

typedef struct pg_conn PGconn;

namespace qv {

class PostgresBackend : public ChatBackend {
public:
    // `url`: "postgresql://user@host:port/database?...". Throws when it cannot connect or set up
    // the tables.
    explicit PostgresBackend(const std::string& url);
    ~PostgresBackend() override;

    void begin() override;
    void commit() override;
    void rollback() noexcept override;
    StoredMessage insert_message(const NewMessage& message, MicroTime now) override;
    void set_presence(const PlayerPresence& presence, std::string_view address, MicroTime now) override;
    void touch_addresses(const std::vector<std::string>& addresses, MicroTime now) override;
    void save_creature(const CreatureRecord& record, MicroTime now) override;
    void prune(MicroTime before) override;

    std::vector<StoredMessage> all_after(std::int64_t after_id, int limit) override;
    std::vector<StoredMessage> all_newest(int limit) override;
    std::vector<StoredMessage> after_id(std::string_view destino, std::int64_t after_id, int limit) override;
    std::vector<StoredMessage> after_time(std::string_view destino, MicroTime after, int limit) override;
    std::vector<StoredMessage> newest(std::string_view destino, int limit) override;
    std::optional<MicroTime> message_time(std::int64_t id) override;
    std::int64_t message_count() override;
    std::vector<PlayerRecord> players() override;
    std::optional<CreatureRecord> creature(std::string_view cliente) override;

    bool shared() const override { return true; }
    void watch(std::function<void(bool players)> changed) override;

private:
    class Connection;
    class ReaderLease;
    std::vector<StoredMessage> messages(const char* sql, const std::vector<std::string>& params, bool newest_first);
    void listen_loop();

    std::string url_;
    std::unique_ptr<Connection> writer_;
    bool head_locked_ = false;  // this transaction holds the message-order lock
    bool notify_ = false;          // this transaction changed what other servers hold
    bool notify_players_ = false;  // ... among it the players
    std::mutex readers_mutex_;
    std::vector<std::unique_ptr<Connection>> idle_readers_;
    std::function<void(bool)> changed_;
    std::atomic<bool> stopping_{false};
    int wake_pipe_[2] = {-1, -1};
    std::thread listener_;
};

}  // namespace qv
