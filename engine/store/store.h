// The persisted key-value store that holds all lasting state of the game: typed values, read from a cache.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/store_database.h"

namespace qv {

using LogSink = std::function<void(std::string_view line)>;   // plain debug-log lines

// Three kinds of value (32-bit int, 32-bit float, text) under case-sensitive keys. A write is visible to the
// next read at once and, once it returns, survives the process being killed; save() also makes everything
// written so far survive power loss. Nothing here reports errors to the caller: problems go to the log and
// the values stay in memory. Main thread only. The log sink is called up to the destructor, so it must
// outlive the store.
class Store {
 public:
  // Opens (creating folders as needed) the store file. Never throws. A file SQLite finds damaged is moved aside
  // as "<file>.corrupt-<UTC time>" with one log line and a fresh store starts. A sound file that cannot be
  // written (a read-only file or folder, a full disk, a folder where a side file goes) is never moved: its
  // values are read without writing and the store keeps every change in memory only (readOnly()). If nothing
  // can be read either, the store starts empty in memory. Each of these says so in one log line.
  static std::unique_ptr<Store> open(const std::filesystem::path& file, LogSink log = {});
  static std::unique_ptr<Store> inMemory(LogSink log = {});

  ~Store();   // saves, so that a clean quit is durable too
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  bool has(std::string_view key) const;
  // Each getter returns the fallback when the key is absent or holds another kind of value.
  int32_t getInt(std::string_view key, int32_t fallback = 0) const;
  float getFloat(std::string_view key, float fallback = 0.0f) const;
  std::string getString(std::string_view key, std::string_view fallback = {}) const;

  // A set replaces the key's value whatever kind it held before.
  void setInt(std::string_view key, int32_t v);
  void setFloat(std::string_view key, float v);
  void setString(std::string_view key, std::string_view v);

  void save();        // durable against power loss (one fsync of the WAL) for everything written so far
  void deleteAll();   // removes every key
  std::vector<std::string> keys() const;   // sorted byte-wise
  // Replaces the log sink, e.g. once the engine's log exists after the store was opened.
  void setLog(LogSink log) { log_ = std::move(log); }
  // The value with its kind, or nothing when absent (the automation's `get`, the debug panel).
  std::optional<StoreValue> value(std::string_view key) const;

  const std::filesystem::path& file() const { return file_; }   // empty for inMemory()
  bool persistent() const { return db_ != nullptr; }          // false when values live in memory only
  // Not persistent, but the values were read from the file, which is left as it was.
  bool readOnly() const { return readOnly_; }

 private:
  Store(std::filesystem::path file, LogSink log);
  void attach();
  bool moveAside(const std::string& why);
  void put(std::string_view key, StoreValue value);
  void noteFailure(const std::string& what);
  void say(const std::string& line) const;
  template <typename T>
  const T* find(std::string_view key) const;

  std::filesystem::path file_;
  LogSink log_;
  StoreEntries cache_;
  std::unique_ptr<StoreDatabase> db_;
  // Set when a write did not reach the file; the next save() rewrites the file from the cache.
  bool needsRewrite_ = false;
  bool readOnly_ = false;
};

}  // namespace qv
