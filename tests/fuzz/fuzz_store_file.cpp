// libFuzzer target: any bytes as the store's SQLite file (a damaged or foreign file on the player's disk).
// The input is the file; after a "QVWAL\n" line the rest becomes the leftover write-ahead log beside it.
// Whatever the file holds, the store opens persistent (a bad file is moved aside), reads consistently,
// and a value written and saved is there after a reopen together with everything it had read.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/store.h"

namespace fs = std::filesystem;
#include "tests/fuzz/fuzz_check.h"

namespace {

constexpr std::string_view kWalMark = "QVWAL\n";

using qv::fuzz::check;

// A folder for the whole run, on tmpfs when there is one: the store fsyncs on every save.
class Scratch {
 public:
  Scratch() {
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "qv-fuzz-store-XXXXXX").string();
    check(::mkdtemp(pattern.data()) != nullptr);
    dir_ = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Empties the folder (moved-aside copies included) for the next input.
  void clear() const {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir_, ec)) fs::remove_all(e.path(), ec);
  }
  fs::path file() const { return dir_ / "store.db"; }

 private:
  fs::path dir_;
};

void writeFile(const fs::path& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  check(static_cast<bool>(out.flush()));
}

void layOut(const Scratch& scratch, const uint8_t* data, size_t size) {
  const void* mark = ::memmem(data, size, kWalMark.data(), kWalMark.size());
  if (!mark) {
    writeFile(scratch.file(), data, size);
    return;
  }
  size_t head = static_cast<size_t>(static_cast<const uint8_t*>(mark) - data);
  size_t tail = head + kWalMark.size();
  writeFile(scratch.file(), data, head);
  writeFile(scratch.file().string() + "-wal", data + tail, size - tail);
}

// Every key the store lists reads back as the kind it holds.
void checkConsistent(const qv::Store& store) {
  std::string previous;
  bool first = true;
  for (const std::string& key : store.keys()) {
    check(first || previous < key);
    first = false;
    previous = key;
    check(store.has(key));
    std::optional<qv::StoreValue> v = store.value(key);
    check(v.has_value());
    if (auto* i = std::get_if<int32_t>(&*v)) check(store.getInt(key, *i ^ 1) == *i);
    if (auto* s = std::get_if<std::string>(&*v)) check(store.getString(key, "\x01") == *s);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Scratch scratch;
  scratch.clear();
  layOut(scratch, data, size);

  // What the store logged, shown when a check fails: it says what the store made of the file.
  std::vector<std::string> said;
  auto log = [&said](std::string_view line) { said.emplace_back(line); };
  auto expect = [&said](bool ok, int line) {
    if (ok) return;
    for (const std::string& s : said) std::fprintf(stderr, "store log: %s\n", s.c_str());
    check(false, __FILE__, line);
  };

  std::vector<std::string> keys;
  {
    std::unique_ptr<qv::Store> store = qv::Store::open(scratch.file(), log);
    expect(store->persistent(), __LINE__);
    checkConsistent(*store);
    store->setInt("fuzz.written", 7);
    store->save();
    keys = store->keys();
  }
  std::unique_ptr<qv::Store> reopened = qv::Store::open(scratch.file(), log);
  expect(reopened->persistent(), __LINE__);
  expect(reopened->getInt("fuzz.written") == 7, __LINE__);
  expect(reopened->keys() == keys, __LINE__);
  return 0;
}
