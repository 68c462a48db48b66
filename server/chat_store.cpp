// The memory in front of the database: the newest messages in ID order and every known player,
// changed only after the database has committed, so a read never shows what might be lost.
#include "server/chat_store.h"

#include <algorithm>

#include "server/postgres_backend.h"
#include "server/sqlite_backend.h"
#include "server/thread_name.h"
#include "server/write_queue.h"

namespace qv {

namespace {

// Answers chat reads from memory and passes writes to the database through one queue. Write jobs
// note their results in staged_, and after_transaction moves these into memory once they are
// committed, or drops them. The floor values mark the newest message that memory no longer covers;
// reads use them, or everything_, to decide whether memory can give the full answer or the
// database must be asked. A housekeeping thread passes on fetch addresses and, with a shared
// database, reads in what other servers wrote.
constexpr auto housekeeping_interval = std::chrono::seconds(1);
// MicroTime counts microseconds, so this is 10 seconds.
constexpr MicroTime fetch_flush_interval = 10'000'000;     // addresses that fetched go to the database this often
constexpr MicroTime forget_fetches_after = 86'400'000'000;  // a day
constexpr int sync_batch = 1000;

std::unique_ptr<ChatBackend> open_backend(const std::string& database, bool synchronous_full) {
    // rfind with position 0 can match only at the start, so this tests the prefix; any other text
    // is taken as an SQLite database.
    if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresBackend>(database);
    return std::make_unique<SqliteBackend>(database, synchronous_full);
}

}  // namespace

ChatStore::ChatStore(const std::string& database, bool synchronous_full, StoreOptions options)
    : options_(options), synchronous_full_(synchronous_full), db_(open_backend(database, synchronous_full)) {
    // At least 1, so a load that fills the cache has a front element to take the floor from.
    options_.cache_messages = std::max(1, options_.cache_messages);
    {
        auto loaded = db_->all_newest(options_.cache_messages);
        std::unique_lock lock(mutex_);
        // Fewer messages than asked for means that the database has no others: 400 loaded for a
        // cache of 1000 is the whole history.
        everything_ = int(loaded.size()) < options_.cache_messages;
        if (!everything_) {
            // Just below the oldest loaded message: with 501 as the oldest the floor is 500, so
            // append accepts 501 and a read after 500 is answered from memory.
            floor_id_ = loaded.front().id - 1;
            floor_time_ = loaded.front().time - 1;
        }
        append(std::move(loaded));
    }
    reload_players();
    // Created only after memory is filled, so no commit can reach after_transaction before the
    // loaded state is in place.
    writes_ = std::make_unique<WriteQueue>(*db_, [this](bool committed) { after_transaction(committed); },
                                           options_.write_queue_limit);
    if (db_->shared()) db_->watch([this](bool players) { sync_from_database(players); });
    house_ = std::thread([this] {
        name_this_thread("qv-housekeeping");
        housekeeping();
    });
}

ChatStore::~ChatStore() {
    {
        std::lock_guard lock(house_mutex_);
        house_stopping_ = true;
    }
    house_wake_.notify_one();
    // The order matters: the housekeeping thread uses both the queue and the database, and the
    // queue holds a reference to the database.
    house_.join();
    writes_.reset();
    db_.reset();
}

// --- writes -------------------------------------------------------------------------------------

StoredMessage ChatStore::add_message(const NewMessage& m, MicroTime now) {
    StoredMessage stored;
    // The job writes to a local variable by reference, which relies on run not returning before
    // the job is done.
    writes_->run([&](ChatBackend& db) {
        stored = db.insert_message(m, now);
        // Staged only after the insert, so an insert that throws leaves nothing for memory.
        staged_.messages.push_back(stored);
        staged_.posted.push_back({m.idtel, now});
    });
    return stored;
}

void ChatStore::commit_posts_on_caller(Defer defer) {
    // A network commit, or one that waits for the disk, would hold the caller up.
    if (db_->shared() || synchronous_full_) return;
    defer_ = std::move(defer);
    // An empty function switches the caller's commits off again, and add_message_async then uses
    // the plain submit.
    writes_->allow_callers(defer_ != nullptr);
}

void ChatStore::add_message_async(const NewMessage& m, MicroTime now, MessageDone done) {
    // Shared by the job and the completion, since both may run after this call has returned. On an
    // error the message may be blank or uncommitted, so `done` must look at the error first.
    auto stored = std::make_shared<StoredMessage>();
    WriteQueue::Job job = [this, m, now, stored](ChatBackend& db) {
        *stored = db.insert_message(m, now);
        staged_.messages.push_back(*stored);
        staged_.posted.push_back({m.idtel, now});
    };
    WriteQueue::Done finish = [stored, done = std::move(done)](std::exception_ptr error) { done(error, *stored); };
    if (defer_)
        writes_->submit_here(std::move(job), std::move(finish), defer_);
    else
        writes_->submit(std::move(job), std::move(finish));
}

void ChatStore::prune_soon(MicroTime before) {
    // Does not wait for the result: a full or unavailable queue and a failed transaction are both
    // ignored, as pruning can happen later.
    try {
        writes_->submit(
            [this, before](ChatBackend& db) {
                db.prune(before);
                staged_.pruned_before = before;
            },
            [](std::exception_ptr) {});
    } catch (const DatabaseUnavailable&) {
        // a later post prunes
    }
}

void ChatStore::set_presence(const PlayerPresence& p, MicroTime now, std::string_view address) {
    writes_->run([&](ChatBackend& db) {
        db.set_presence(p, address, now);
        staged_.players.push_back({p.idtel, Player{p.nombre, std::string(address), p.online, now}});
    });
}

void ChatStore::save_creature(const CreatureRecord& record, MicroTime now) {
    // Nothing is staged, because creatures are not held in memory: creature reads the database
    // each time.
    writes_->run([&](ChatBackend& db) { db.save_creature(record, now); });
}

void ChatStore::prune(MicroTime before) {
    writes_->run([&](ChatBackend& db) {
        db.prune(before);
        staged_.pruned_before = before;
    });
}

void ChatStore::after_transaction(bool committed) {
    // Emptied whatever the outcome, so that results of a rolled-back transaction cannot show up
    // with the next one.
    Staged done = std::move(staged_);
    staged_ = Staged{};
    if (!committed) return;
    if (db_->shared()) {
        // Other servers may have committed messages just before ours: read them all in ID order.
        if (!done.messages.empty()) {
            try {
                // If another server committed 11 just before our 12, appending 12 first would make
                // append skip 11 for good. This must run before mutex_ is taken, since it locks
                // that itself.
                sync_from_database(false);
            } catch (const std::exception&) {
                // The housekeeping thread tries again within a second.
            }
        }
        // Dropped even when the sync failed: adding them alone could leave a gap in the IDs that
        // later syncs would not fill.
        done.messages.clear();
    }
    std::unique_lock lock(mutex_);
    bool changed = false;
    if (!done.messages.empty()) {
        append(std::move(done.messages));
        changed = true;
    }
    for (auto& [idtel, player] : done.players) {
        auto [it, fresh] = players_.try_emplace(idtel);
        changed |= fresh;  // messages sent to this device now show in the public conversation
        it->second = std::move(player);
    }
    // Runs after the staged players are in place, so a player announced in the same transaction
    // counts too; max keeps last_seen from going back.
    for (const auto& [idtel, when] : done.posted)
        if (auto it = players_.find(idtel); it != players_.end()) it->second.last_seen = std::max(it->second.last_seen, when);
    if (done.pruned_before) {
        const MicroTime before = *done.pruned_before;
        // Messages are in time order, so the old ones are all at the front; the last one removed
        // becomes the floor.
        while (!recent_.empty() && recent_.front().time < before) {
            floor_id_ = std::max(floor_id_, recent_.front().id);
            floor_time_ = std::max(floor_time_, recent_.front().time);
            recent_.pop_front();
        }
        // With the floor at 100 and a limit of 150, whatever memory lacked has been pruned from
        // the database too. With the floor at 200, messages from 150 to 200 may still be there,
        // and reads must go on asking for them.
        if (floor_time_ < before) everything_ = true;  // all that was older than the memory is gone
        // Messages sent to a player removed here also leave the public conversation, see visible.
        std::erase_if(players_, [before](const auto& item) { return item.second.last_seen < before; });
        changed = true;
    }
    if (changed) ++version_;
}

// With mutex_ held for writing. `messages` are in ID order; those already held are skipped.
void ChatStore::append(std::vector<StoredMessage> messages) {
    for (auto& m : messages) {
        // Keeps IDs strictly rising, which the binary searches in the reads need, and lets
        // overlapping syncs deliver a message twice.
        if (!recent_.empty() && m.id <= recent_.back().id) continue;
        // After a prune has emptied memory, only the floor can tell that a message is an old one.
        if (recent_.empty() && m.id <= floor_id_) continue;
        recent_.push_back(std::move(m));
    }
    // With room for 3, adding 10 to 7, 8, 9 drops 7 and makes it the floor; from then on the
    // database holds more than memory.
    while (int(recent_.size()) > options_.cache_messages) {
        floor_id_ = recent_.front().id;
        floor_time_ = recent_.front().time;
        everything_ = false;
        recent_.pop_front();
    }
    if (!recent_.empty()) {
        newest_time_ = recent_.back().time;  // time first: see is_newest
        newest_id_ = recent_.back().id;
    }
    ++version_;
}

// --- reads --------------------------------------------------------------------------------------

bool ChatStore::visible(const StoredMessage& m, std::string_view destino) const {
    // Needs mutex_ held, as the public case looks into players_: a message to a device shows there
    // only while that device is a known player.
    if (!destino.empty()) return m.destino == destino;
    return m.destino.empty() || players_.count(m.destino) > 0;
}

std::optional<std::vector<StoredMessage>> ChatStore::newest(std::string_view destino, int limit, bool memory_only) {
    {
        std::shared_lock lock(mutex_);
        std::vector<StoredMessage> out;
        // Walks back from the newest message, so the result is turned round to put the oldest
        // first.
        for (auto it = recent_.rbegin(); it != recent_.rend() && int(out.size()) < limit; ++it)
            if (visible(*it, destino)) out.push_back(*it);
        // With a limit of 50 and only 30 found, older matches may exist in the database, unless
        // memory holds everything.
        if (int(out.size()) == limit || everything_) {
            std::reverse(out.begin(), out.end());
            return out;
        }
    }
    if (memory_only) return std::nullopt;
    return db_->newest(destino, limit);
}

std::optional<std::vector<StoredMessage>> ChatStore::after_id(std::string_view destino, std::int64_t after, int limit,
                                                              bool memory_only) {
    {
        std::shared_lock lock(mutex_);
        // With the floor at 500, a read after 500 needs 501 onwards, all in memory; one after 499
        // also needs 500, which is not.
        if (everything_ || after >= floor_id_) {
            auto it = std::upper_bound(recent_.begin(), recent_.end(), after,
                                       [](std::int64_t id, const StoredMessage& m) { return id < m.id; });
            std::vector<StoredMessage> out;
            for (; it != recent_.end() && int(out.size()) < limit; ++it)
                if (visible(*it, destino)) out.push_back(*it);
            return out;
        }
    }
    if (memory_only) return std::nullopt;
    return db_->after_id(destino, after, limit);
}

std::optional<std::vector<StoredMessage>> ChatStore::after_time(std::string_view destino, MicroTime after, int limit,
                                                                bool memory_only) {
    {
        std::shared_lock lock(mutex_);
        // The same test by time; it works because message times rise together with the IDs.
        if (everything_ || after >= floor_time_) {
            auto it = std::upper_bound(recent_.begin(), recent_.end(), after,
                                       [](MicroTime t, const StoredMessage& m) { return t < m.time; });
            std::vector<StoredMessage> out;
            for (; it != recent_.end() && int(out.size()) < limit; ++it)
                if (visible(*it, destino)) out.push_back(*it);
            return out;
        }
    }
    if (memory_only) return std::nullopt;
    return db_->after_time(destino, after, limit);
}

TimeLookup ChatStore::message_time(std::int64_t id, bool memory_only) {
    {
        std::shared_lock lock(mutex_);
        // Strictly above, since the message at the floor itself is no longer held. In this range a
        // missing ID is a definite "no such message", unlike the empty result below, which means
        // that memory cannot tell.
        if (everything_ || id > floor_id_) {
            auto it = std::lower_bound(recent_.begin(), recent_.end(), id,
                                       [](const StoredMessage& m, std::int64_t i) { return m.id < i; });
            if (it != recent_.end() && it->id == id) return {true, it->time};
            return {true, std::nullopt};
        }
    }
    if (memory_only) return {};
    return {true, db_->message_time(id)};
}

bool ChatStore::is_newest(std::int64_t id, MicroTime time) const {
    // The ID is read before the time, the reverse of the order in which append writes them:
    // whoever sees a new ID also sees its time or a later one, and a mixed pair fails the
    // comparison.
    return id != 0 && newest_id_.load() == id && newest_time_.load() == time;
}

std::int64_t ChatStore::message_count() { return db_->message_count(); }

std::int64_t ChatStore::messages_version() const { return version_.load(); }

std::vector<PlayerEntry> ChatStore::present_players(MicroTime since, int limit) {
    std::vector<std::pair<MicroTime, PlayerEntry>> found;
    {
        // The one place that holds both locks; other code that needs both must take them in this
        // order.
        std::lock_guard fetches(fetches_mutex_);
        std::shared_lock lock(mutex_);
        for (const auto& [idtel, p] : players_) {
            if (!p.online) continue;
            MicroTime seen = p.last_seen;
            // A fetch counts for every online player last announced from that address, so polling
            // alone keeps them listed.
            if (!p.address.empty())
                if (auto it = last_fetch_.find(p.address); it != last_fetch_.end()) seen = std::max(seen, it->second);
            if (seen >= since) found.push_back({seen, PlayerEntry{p.nombre, idtel}});
        }
    }
    // Sorted before the limit is applied, so the cut falls on those seen longest ago; idtel
    // settles ties, as the map has no order of its own.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second.idtel < b.second.idtel;
    });
    std::vector<PlayerEntry> out;
    for (auto& [seen, entry] : found) {
        if (int(out.size()) == limit) break;
        out.push_back(std::move(entry));
    }
    return out;
}

void ChatStore::note_fetch(std::string_view address, MicroTime now) {
    if (address.empty()) return;
    constexpr MicroTime resolution = 1'000'000;  // presence counts in minutes: a second is plenty
    std::lock_guard lock(fetches_mutex_);
    const std::string key(address);
    MicroTime& last = last_fetch_[key];
    // After a fetch at 5.0 s, one at 5.4 s is dropped and one at 6.0 s is kept. If the clock has
    // gone back, the earlier time is stored, so the address is not ignored until the clock catches
    // up.
    if (now >= last && now - last < resolution) return;
    last = now;
    // Waits here for the next flush, while last_fetch_ serves present_players at once.
    fetched_[key] = now;
}

std::optional<CreatureRecord> ChatStore::creature(std::string_view cliente) { return db_->creature(cliente); }

// --- keeping memory and database together -------------------------------------------------------

void ChatStore::flush_fetch_addresses(MicroTime now) {
    std::vector<std::string> addresses;
    {
        // The lock covers only the copying, so that fetches are not held up by the database write
        // below.
        std::lock_guard lock(fetches_mutex_);
        for (auto& [address, when] : fetched_) addresses.push_back(address);
        fetched_.clear();
        std::erase_if(last_fetch_, [now](const auto& item) { return now - item.second > forget_fetches_after; });
    }
    if (addresses.empty()) return;
    std::sort(addresses.begin(), addresses.end());
    try {
        writes_->run([&](ChatBackend& db) { db.touch_addresses(addresses, now); });
    } catch (const std::exception&) {
        // Memory still has them; the database learns on a later flush.
        std::lock_guard lock(fetches_mutex_);
        // Leaves alone an address that has fetched again in the meantime.
        for (auto& address : addresses) fetched_.try_emplace(address, now);
    }
}

void ChatStore::sync_from_database(bool players) {
    // Commits, the backend's watcher and housekeeping can all arrive here; they read new messages
    // one at a time.
    std::lock_guard sync(sync_mutex_);
    for (;;) {
        const std::int64_t from = newest_id_.load() > 0 ? newest_id_.load() : floor_id_;
        auto more = db_->all_after(from, sync_batch);
        // A full batch may have more behind it: 2300 new messages take rounds of 1000, 1000 and
        // 300. The size is taken before the batch is moved away.
        const bool full = int(more.size()) == sync_batch;
        if (!more.empty()) {
            std::unique_lock lock(mutex_);
            append(std::move(more));
        }
        if (!full) break;
    }
    if (players) reload_players();
}

void ChatStore::reload_players() {
    auto rows = db_->players();
    std::unordered_map<std::string, Player> fresh;
    // The new map is built without the lock, so readers wait only for the comparison and the swap.
    for (auto& r : rows) fresh[r.idtel] = Player{std::move(r.nombre), std::move(r.address), r.online, r.last_seen};
    std::unique_lock lock(mutex_);
    bool grew = false;
    for (const auto& [idtel, p] : fresh)
        if (!players_.count(idtel)) grew = true;
    players_ = std::move(fresh);
    // Only a new player counts as a change here, since messages sent to that device now become
    // public.
    if (grew) ++version_;
}

void ChatStore::housekeeping() {
    MicroTime last_flush = system_now();
    std::unique_lock lock(house_mutex_);
    // Ends when the destructor sets the flag, and otherwise does one round per second. The flag is
    // tested before each wait, so a stop that arrives during a round is not missed.
    while (!house_wake_.wait_for(lock, housekeeping_interval, [this] { return house_stopping_; })) {
        // Released during the work, so the destructor can set its flag without waiting for the
        // database.
        lock.unlock();
        const MicroTime now = system_now();
        if (now - last_flush >= fetch_flush_interval) {
            flush_fetch_addresses(now);
            last_flush = now;
        }
        // Also makes up for a sync that failed after a commit.
        if (db_->shared()) {
            try {
                sync_from_database();
            } catch (const std::exception&) {
                // unreachable for now: memory keeps answering from what it has
            }
        }
        lock.lock();
    }
}

}  // namespace qv
