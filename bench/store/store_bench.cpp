// Speed of the key-value store: set, get and save, next to bare SQLite commits on a file of the same shape.
// Run with --benchmark_repetitions=9 --benchmark_report_aggregates_only=true and compare the medians; add
// --benchmark_enable_random_interleaving=true, since fsync times drift over a run. Save is meant to cost about
// one bare commit with synchronous=FULL at the same page size, and set about one with NORMAL.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>   // Required for: getpid() in the folder's name

#include <array>
#include <filesystem>
#include <random>
#include <string>

#include "engine/store/store.h"

namespace {

namespace fs = std::filesystem;

class BenchFolder {
 public:
  BenchFolder() {
    std::random_device entropy;
    path_ = fs::temp_directory_path() / ("qv-store-bench-" + std::to_string(::getpid()) + "-" + std::to_string(entropy()));
    fs::create_directories(path_);
  }
  ~BenchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path operator/(const char* name) const { return path_ / name; }

 private:
  fs::path path_;
};

// The room writes about this many keys when the player leaves it.
const std::array<std::string, 16> kKeys = {"Pelo",     "Ojos",   "Fondo",   "TipoPeloCorto", "Estado", "Suenio",
                                           "Comida",   "puntos", "Nombre",  "Sonido",        "Musica", "Nivel",
                                           "Suciedad", "Enfermo", "Vestidos", "VestidoActual"};

void BM_StoreSetInt(benchmark::State& state) {
  BenchFolder folder;
  auto store = qv::Store::open(folder / "store.db");
  int32_t i = 0;
  for (auto _ : state) {
    store->setInt(kKeys[static_cast<size_t>(i) % kKeys.size()], i);
    ++i;
  }
}
BENCHMARK(BM_StoreSetInt)->UseRealTime();

void BM_StoreSetString(benchmark::State& state) {
  BenchFolder folder;
  auto store = qv::Store::open(folder / "store.db");
  std::string value(40, 'x');
  size_t i = 0;
  for (auto _ : state) {
    value[i % value.size()] = static_cast<char>('a' + i % 26);
    store->setString(kKeys[i % kKeys.size()], value);
    ++i;
  }
}
BENCHMARK(BM_StoreSetString)->UseRealTime();

void BM_StoreGetInt(benchmark::State& state) {
  auto store = qv::Store::inMemory();
  for (const auto& key : kKeys) store->setInt(key, 1);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store->getInt(kKeys[i++ % kKeys.size()]));
}
BENCHMARK(BM_StoreGetInt);

void BM_StoreSave(benchmark::State& state) {
  BenchFolder folder;
  auto store = qv::Store::open(folder / "store.db");
  for (const auto& key : kKeys) store->setInt(key, 1);
  for (auto _ : state) store->save();
}
BENCHMARK(BM_StoreSave)->UseRealTime();

// Leaving the room: seven sets and a save.
void BM_StoreRoomExit(benchmark::State& state) {
  BenchFolder folder;
  auto store = qv::Store::open(folder / "store.db");
  int32_t i = 0;
  for (auto _ : state) {
    for (size_t k = 0; k < 7; ++k) store->setInt(kKeys[k], i);
    store->save();
    ++i;
  }
}
BENCHMARK(BM_StoreRoomExit)->UseRealTime();

// One autocommit upsert through plain SQLite on a separate WAL file with the store's table shape; the
// argument is the page size (the store makes its files with 1024).
void bareCommit(benchmark::State& state, const char* synchronous) {
  BenchFolder folder;
  sqlite3* db = nullptr;
  sqlite3_open((folder / "bare.db").c_str(), &db);
  const std::string pageSize = "PRAGMA page_size=" + std::to_string(state.range(0));
  sqlite3_exec(db, pageSize.c_str(), nullptr, nullptr, nullptr);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  sqlite3_exec(db, synchronous, nullptr, nullptr, nullptr);
  sqlite3_exec(db, "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO kv(key, kind, value) VALUES(?1, 0, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                     -1, &upsert, nullptr);
  int64_t i = 0;
  for (auto _ : state) {
    const std::string& key = kKeys[static_cast<size_t>(i) % kKeys.size()];
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(upsert, 2, i++);
    if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_reset(upsert);
  }
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}

void BM_BareCommitFull(benchmark::State& state) { bareCommit(state, "PRAGMA synchronous=FULL"); }
BENCHMARK(BM_BareCommitFull)->Arg(1024)->Arg(4096)->UseRealTime();

void BM_BareCommitNormal(benchmark::State& state) { bareCommit(state, "PRAGMA synchronous=NORMAL"); }
BENCHMARK(BM_BareCommitNormal)->Arg(1024)->Arg(4096)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
