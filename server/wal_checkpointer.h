// Copies the write-ahead log back into the database on a thread of its own, so the fsync that a
// checkpoint needs does not stall the writer (and the posts waiting on it).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace qv {

class SqliteConnection;

class WalCheckpointer {
public:
    WalCheckpointer(const std::string& path, bool synchronous_full, std::chrono::milliseconds interval);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Changes when a full checkpoint (which holds writers off) begins and when it ends: odd while
    // one runs. A writer that found the database locked compares it with the value from before.
    unsigned full_checkpoints() const { return full_checkpoints_.load(); }

private:
    void loop();

    std::unique_ptr<SqliteConnection> db_;
    std::chrono::milliseconds interval_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::atomic<unsigned> full_checkpoints_{0};
    std::thread thread_;
};

}  // namespace qv
