// Copies the write-ahead log back into the database on a thread of its own, so the fsync that a
// checkpoint needs does not stall the writer (and the posts waiting on it).
#pragma once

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

private:
    void loop();

    std::unique_ptr<SqliteConnection> db_;
    std::chrono::milliseconds interval_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace qv
