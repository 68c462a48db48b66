// The persisted key-value store that holds all lasting state of the game: typed values, read from a cache.
#include "engine/store/store.h"

#include <chrono>
#include <ctime>   // Required for: gmtime_r(), strftime() for the moved-aside file's name
#include <system_error>

namespace qv {
namespace fs = std::filesystem;

namespace {

// Built only from digits, "T" and "Z", so it can go into a file name as it is; the sixteen
// characters and the terminator fit the buffer.
std::string utcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

// Looks at the entry itself without following links, so a dangling link counts as taken. A path
// whose status cannot be read counts as free.
bool taken(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// "<file>.corrupt-<UTC time>", with a counter when the same second already left one behind.
fs::path asideName(const fs::path& file) {
  const std::string base = file.string() + ".corrupt-" + utcStamp();
  fs::path candidate = base;
  // The log is checked too because the side files move along under the same new name. With the
  // plain name taken, the tries go on with "-2", then "-3".
  for (int n = 2; taken(candidate) || taken(candidate.string() + "-wal"); ++n)
    candidate = base + "-" + std::to_string(n);
  return candidate;
}

}  // namespace

// Touches no file: open() follows up with attach(), while inMemory() stops here, which leaves db_
// null and logs nothing.
Store::Store(fs::path file, LogSink log) : file_(std::move(file)), log_(std::move(log)) {}

Store::~Store() { save(); }

std::unique_ptr<Store> Store::open(const fs::path& file, LogSink log) {
  std::unique_ptr<Store> store(new Store(file, std::move(log)));
  store->attach();
  return store;
}

std::unique_ptr<Store> Store::inMemory(LogSink log) {
  return std::unique_ptr<Store>(new Store({}, std::move(log)));
}

// Ends in one of three states: db_ set (writes reach the file), readOnly_ set (values read,
// changes kept in memory), or neither (an empty cache in memory).
void Store::attach() {
  if (file_.empty()) {
    say("store: no file given; values are kept in memory only and are lost on quit");
    return;
  }
  std::error_code ec;
  // The error is dropped on purpose: if the folder is missing, the open below fails and its error
  // is the one logged.
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
  StoreDatabase::Opened opened = StoreDatabase::open(file_);
  // The second open runs only once the damaged file is out of the way. If the move fails, the
  // first error stays in place for the log line below.
  if (!opened.db && opened.damaged && moveAside(opened.error)) opened = StoreDatabase::open(file_);
  if (opened.db) {
    db_ = std::move(opened.db);
    cache_ = std::move(opened.entries);
  } else if (!opened.damaged) {
    // The place refused, not the file: keep the file exactly as it is and show what it holds.
    StoreDatabase::Opened read = StoreDatabase::read(file_);
    // An empty error is the sign of success here, as a sound file may hold no values at all.
    if (read.error.empty()) {
      readOnly_ = true;
      cache_ = std::move(read.entries);
      // Handed over so that the loop at the end reports unreadable values for this path as well.
      opened.skipped = std::move(read.skipped);
      say("store: cannot write " + file_.string() + " (" + opened.error +
          "); read its values without changing it; changes are kept in memory only and are lost on quit");
    } else if (read.damaged && moveAside(read.error)) {
      // Writing was refused and reading then found damage, so a fresh file gets one more try; the
      // cache stays empty.
      opened = StoreDatabase::open(file_);
      if (opened.db) db_ = std::move(opened.db);
    }
  }
  if (!db_ && !readOnly_) {
    say("store: cannot use " + file_.string() + " (" + opened.error +
        "); values are kept in memory only and are lost on quit");
    return;
  }
  for (const std::string& key : opened.skipped)
    say("store: ignoring the unreadable value of \"" + key + "\" in " + file_.string());
}

bool Store::moveAside(const std::string& why) {
  const fs::path aside = asideName(file_);
  std::string error;
  if (!StoreDatabase::moveAside(file_, aside, error)) {
    say("store: " + file_.string() + " is unusable (" + why + ") and could not be moved aside (" + error + ")");
    return false;
  }
  say("store: " + file_.string() + " was unusable (" + why + "); moved it to " + aside.string() +
      " and started a fresh store");
  return true;
}

// Null both for an absent key and for a value of another kind. The pointer leads into the cache,
// so copy the value before the entry changes.
template <typename T>
const T* Store::find(std::string_view key) const {
  const auto it = cache_.find(key);
  return it == cache_.end() ? nullptr : std::get_if<T>(&it->second);
}

bool Store::has(std::string_view key) const { return cache_.find(key) != cache_.end(); }

std::optional<StoreValue> Store::value(std::string_view key) const {
  const auto it = cache_.find(key);
  if (it == cache_.end()) return std::nullopt;
  return it->second;
}

// Kinds are not converted: after setFloat("x", 2.5f), getInt("x", 7) returns 7, although has("x")
// is true.
int32_t Store::getInt(std::string_view key, int32_t fallback) const {
  const int32_t* v = find<int32_t>(key);
  return v ? *v : fallback;
}

float Store::getFloat(std::string_view key, float fallback) const {
  const float* v = find<float>(key);
  return v ? *v : fallback;
}

std::string Store::getString(std::string_view key, std::string_view fallback) const {
  const std::string* v = find<std::string>(key);
  return v ? *v : std::string(fallback);
}

// The argument's type picks the variant alternative, and its index is stored as the row's kind (0
// int, 1 float, 2 text). Reordering the alternatives would misread existing files.
void Store::setInt(std::string_view key, int32_t v) { put(key, StoreValue{v}); }
void Store::setFloat(std::string_view key, float v) { put(key, StoreValue{v}); }
void Store::setString(std::string_view key, std::string_view v) { put(key, StoreValue{std::string(v)}); }

// The cache is updated first, so a failed write still shows in the next read and save() can
// rebuild the file from it. The write uses the cached entry because the argument has been moved
// from.
void Store::put(std::string_view key, StoreValue value) {
  auto it = cache_.find(key);
  if (it == cache_.end())
    it = cache_.emplace(std::string(key), std::move(value)).first;
  else
    it->second = std::move(value);
  if (db_ && !db_->write(it->first, it->second)) noteFailure("write \"" + it->first + "\"");
}

// If the file refuses, the emptied cache, plus anything set since, replaces its rows on the next
// save.
void Store::deleteAll() {
  cache_.clear();
  if (db_ && !db_->clear()) noteFailure("delete every key");
}

void Store::save() {
  if (!db_) return;
  // The rewrite comes before the flush, so that the flush covers the recovered rows. On failure
  // the flag stays set and the next save tries again.
  if (needsRewrite_) {
    if (!db_->replaceAll(cache_)) {
      say("store: save could not rewrite " + file_.string() + " (" + db_->lastError() + "); will retry");
      return;
    }
    needsRewrite_ = false;
    say("store: rewrote " + file_.string() + " from memory after earlier failed writes");
  }
  if (!db_->makeDurable()) say("store: save could not flush " + file_.string() + " (" + db_->lastError() + ")");
}

// Copies, so the caller may set or delete keys while going through them.
std::vector<std::string> Store::keys() const {
  std::vector<std::string> out;
  out.reserve(cache_.size());
  for (const auto& entry : cache_) out.push_back(entry.first);
  return out;
}

// Logged once per run of failures: a full disk would otherwise log on every write of every frame.
void Store::noteFailure(const std::string& what) {
  // Tested before it is set: three failed writes in a row log one line, and a later failure logs
  // again only after a save has rewritten the file.
  if (!needsRewrite_)
    say("store: could not " + what + " in " + file_.string() + " (" + db_->lastError() +
        "); the value is kept in memory and written again on the next save");
  needsRewrite_ = true;
}

void Store::say(const std::string& line) const {
  if (log_) log_(line);
}

}  // namespace qv
