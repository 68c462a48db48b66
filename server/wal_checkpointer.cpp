// A passive checkpoint now and then, which blocks nobody; a full one when the log has grown too long.
#include "server/wal_checkpointer.h"
#include "server/thread_name.h"

#include "server/sqlite_connection.h"

namespace qv {

namespace {
// Under a steady flood of posts a passive checkpoint never reaches the end of the log, and the
// log would grow without bound; past this many frames (about 32 MB) writers wait for a full one.
constexpr int restart_frames = 8192;
}  // namespace

WalCheckpointer::WalCheckpointer(const std::string& path, bool synchronous_full, std::chrono::milliseconds interval)
    : db_(std::make_unique<SqliteConnection>(path, SqliteConnection::Role::Checkpointer, synchronous_full)),
      interval_(interval),
      thread_([this] {
          name_this_thread("qv-checkpoint");
          loop();
      }) {}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void WalCheckpointer::loop() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, interval_, [this] { return stopping_; })) {
        lock.unlock();
        if (db_->checkpoint(false) > restart_frames) {
            ++full_checkpoints_;
            db_->checkpoint(true);
            ++full_checkpoints_;
        }
        lock.lock();
    }
}

}  // namespace qv
