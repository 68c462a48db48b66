// The chat's SQLite file: one writer connection, pooled readers, a checkpoint thread. One server
// owns the file (a second one on the same file refuses to start: its cache would go stale).
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/chat_backend.h"

namespace qv {

class SqliteConnection;
class WalCheckpointer;

class SqliteBackend : public ChatBackend {
public:
    SqliteBackend(const std::string& path, bool synchronous_full);
    ~SqliteBackend() override;

    void begin() override;
    bool begin_now() override;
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

private:
    class ReaderLease;
    template <class Fn>
    auto read(Fn&& fn);
    std::vector<StoredMessage> rows(const char* sql, std::string_view destino, std::int64_t bound, int limit,
                                    bool newest_first);

    std::string path_;
    bool synchronous_full_;
    int owner_fd_ = -1;  // flock()ed for as long as this server uses the file
    std::unique_ptr<SqliteConnection> writer_;
    MicroTime committed_time_ = 0, staged_time_ = 0;  // the newest message's time, for the next one
    std::mutex readers_mutex_;
    std::vector<std::unique_ptr<SqliteConnection>> idle_readers_;
    std::unique_ptr<WalCheckpointer> checkpointer_;
};

}  // namespace qv
