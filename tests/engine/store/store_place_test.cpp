// A sound store in a place that refuses writes (a read-only file or folder, a full disk, a folder where a side
// file goes): the file is never moved aside or changed, and its values are still shown.
#include <gtest/gtest.h>
#include <signal.h>     // Required for: kill(SIGKILL) of the writer that leaves its WAL behind
#include <sys/resource.h>   // Required for: setrlimit(RLIMIT_AS) for a machine out of memory
#include <sys/wait.h>   // Required for: waitpid()
#include <unistd.h>     // Required for: fork()

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "engine/store/store.h"
#include "tests/engine/store/log_lines.h"
#include "tests/engine/store/store_files.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::LogLines;
using test::TempDir;

void writeValues(Store& store) {
  store.setInt("puntos", 5000);
  store.setString("Nombre", "Aiko");
  store.setFloat("Brillo", 0.25f);
}

// What the checks expect to read back; "" when the store holds these values.
std::string valuesShown(const Store& store) {
  if (store.keys() != std::vector<std::string>{"Brillo", "Nombre", "puntos"}) return "keys differ";
  if (store.getInt("puntos") != 5000 || store.getString("Nombre") != "Aiko" || store.getFloat("Brillo") != 0.25f)
    return "values differ";
  return "";
}

// Every entry of the folder with whether it is a folder: nothing may be moved, removed or replaced.
std::map<std::string, bool> entries(const fs::path& folder) {
  std::map<std::string, bool> out;
  for (const auto& e : fs::directory_iterator(folder)) out[e.path().filename().string()] = e.is_directory();
  return out;
}

struct Refusal {
  const char* name;
  std::function<void(const fs::path& file)> refuse;   // in the test process, on the closed store
  std::function<void()> inChild;                      // limits of the process that opens the store
  std::function<void(const fs::path& file)> undo;
  bool readable = true;   // false: not even reading works, and the store starts empty in memory
  bool crashed = false;   // the newest values are still in a WAL left by a killed writer
};

void chmodTo(const fs::path& p, fs::perms perms) { fs::permissions(p, perms); }
constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kReadOnlyFolder = kReadOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
constexpr fs::perms kWritable = fs::perms::owner_write | kReadOnly;
constexpr fs::perms kWritableFolder = fs::perms::owner_write | kReadOnlyFolder;

std::vector<Refusal> refusals() {
  auto folderOf = [](const fs::path& f) { return f.parent_path(); };
  return {
      {"readOnlyFile", [](const fs::path& f) { chmodTo(f, kReadOnly); }, {},
       [](const fs::path& f) { chmodTo(f, kWritable); }},
      {"readOnlyFileAfterACrash", [](const fs::path& f) { chmodTo(f, kReadOnly); }, {},
       [](const fs::path& f) { chmodTo(f, kWritable); }, true, true},
      {"readOnlyFolder", [=](const fs::path& f) { chmodTo(folderOf(f), kReadOnlyFolder); }, {},
       [=](const fs::path& f) { chmodTo(folderOf(f), kWritableFolder); }},
      {"readOnlyFileAndFolder",
       [=](const fs::path& f) {
         chmodTo(f, kReadOnly);
         chmodTo(folderOf(f), kReadOnlyFolder);
       },
       {},
       [=](const fs::path& f) {
         chmodTo(folderOf(f), kWritableFolder);
         chmodTo(f, kWritable);
       }},
      // SQLite's shared-memory file cannot grow to its first 32 KiB: its "shared-memory size" error.
      {"fullDisk", [](const fs::path&) {}, [] { test::fileSizeLimit(16 * 1024); }, [](const fs::path&) {}},
      {"walIsAFolder", [](const fs::path& f) { fs::create_directory(f.string() + "-wal"); }, {},
       [](const fs::path& f) { fs::remove(f.string() + "-wal"); }},
      {"shmIsAFolder", [](const fs::path& f) { fs::create_directory(f.string() + "-shm"); }, {},
       [](const fs::path& f) { fs::remove(f.string() + "-shm"); }},
      {"unreadableFile", [](const fs::path& f) { chmodTo(f, fs::perms::none); }, {},
       [](const fs::path& f) { chmodTo(f, kWritable); }, false},
      // The newest values are in the log, which cannot be read without its shared-memory file: the main file
      // alone would show older ones, so nothing is shown.
      {"readOnlyFolderAfterACrashWithoutItsShm",
       [=](const fs::path& f) {
         fs::remove(f.string() + "-shm");
         chmodTo(folderOf(f), kReadOnlyFolder);
       },
       {}, [=](const fs::path& f) { chmodTo(folderOf(f), kWritableFolder); }, false, true},
  };
}

// A store holding the values, either closed cleanly (everything in the main file) or killed after writing
// them (the values only in the WAL beside it).
void makeStore(const fs::path& file, bool crashed) {
  if (!crashed) {
    auto store = Store::open(file);
    writeValues(*store);
    return;
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = Store::open(file);
    writeValues(*store);
    ::kill(::getpid(), SIGKILL);
  }
  ::waitpid(child, nullptr, 0);
  ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
}

TEST(StorePlaceTest, SoundFileInAPlaceThatRefusesWritesIsKeptAndItsValuesShown) {
  for (const Refusal& refusal : refusals()) {
    SCOPED_TRACE(refusal.name);
    TempDir folder;
    const fs::path file = folder / "store.sqlite";
    makeStore(file, refusal.crashed);
    test::giveToPlayer(folder.path());
    refusal.refuse(file);
    const std::string before = test::readBytes(file);
    const auto entriesBefore = entries(folder.path());

    const std::string complaint = test::inChild(refusal.inChild, [&]() -> std::string {
      LogLines log;
      auto store = Store::open(file, log.sink());
      if (log.size() != 1) return "expected one log line, got: " + log.all();
      if (store->persistent()) return "the store says it writes its file";
      if (refusal.readable) {
        if (!store->readOnly()) return "not read-only; log: " + log.all();
        if (std::string why = valuesShown(*store); !why.empty()) return why + "; log: " + log.all();
        if (log[0].find("cannot write") == std::string::npos) return "log: " + log[0];
      } else {
        if (store->readOnly() || !store->keys().empty()) return "values from an unreadable file";
        if (log[0].find("memory only") == std::string::npos) return "log: " + log[0];
      }
      store->setInt("puntos", 1);   // kept in memory for the session
      store->save();
      return store->getInt("puntos") == 1 ? "" : "a value set in memory does not read back";
    });
    EXPECT_EQ(complaint, "");

    EXPECT_TRUE(test::asideFiles(file).empty()) << "a sound file was moved aside";
    for (const auto& [name, isFolder] : entriesBefore) {
      const fs::path p = folder / name;
      EXPECT_TRUE(fs::exists(p) && fs::is_directory(p) == isFolder) << name << " was moved, removed or replaced";
    }
    EXPECT_TRUE(test::readBytes(file) == before) << "the file changed";

    refusal.undo(file);
    LogLines again;
    auto reopened = Store::open(file, again.sink());
    EXPECT_TRUE(reopened->persistent());
    EXPECT_EQ(valuesShown(*reopened), "") << "the file lost its values or took the session's";
    EXPECT_TRUE(again.empty()) << again.all();
  }
}

// With nowhere to create the file, the game still runs, says so, and a later start in a writable place works.
TEST(StorePlaceTest, NewStoreInAReadOnlyFolderRunsInMemory) {
  TempDir folder;
  test::giveToPlayer(folder.path());
  chmodTo(folder.path(), kReadOnlyFolder);
  const fs::path file = folder / "store.sqlite";
  const std::string complaint = test::inChild({}, [&]() -> std::string {
    LogLines log;
    auto store = Store::open(file, log.sink());
    if (log.size() != 1 || log[0].find("memory only") == std::string::npos) return "log: " + log.all();
    if (store->persistent() || store->readOnly()) return "the store claims a file";
    store->setInt("puntos", 3);
    return store->getInt("puntos") == 3 ? "" : "a value set in memory does not read back";
  });
  EXPECT_EQ(complaint, "");
  EXPECT_TRUE(fs::is_empty(folder.path()));
  chmodTo(folder.path(), kWritableFolder);
}

// "Out of memory" from a damaged file moves it aside (the damage tests show that); from a machine that truly
// has no memory to spare it says nothing about the file, which stays where it is.
TEST(StorePlaceTest, OutOfMemoryWithNoMemoryToSpareLeavesTheFileAlone) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "address space limits do not work under AddressSanitizer";
#else
  TempDir folder;
  const fs::path damaged = folder / "damaged.sqlite";
  test::writeBytes(damaged, test::readBytes(QV_STORE_CRASHES "/schema_row_claims_huge_column.db"));
  const std::string before = test::readBytes(damaged);
  const fs::path sound = folder / "sound.sqlite";
  writeValues(*Store::open(sound));
  test::giveToPlayer(folder.path());
  auto littleMemory = [] {
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t bytes = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (6u << 20);
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_AS, &limit);
  };
  const std::string complaint = test::inChild(littleMemory, [&]() -> std::string {
    {
      auto store = Store::open(sound);
      if (!store->persistent() || valuesShown(*store) != "") return "a sound store does not open with little memory";
    }
    LogLines log;
    auto store = Store::open(damaged, log.sink());
    if (store->persistent()) return "the damaged file opened";
    return log.size() == 1 && log[0].find("memory only") != std::string::npos ? "" : "log: " + log.all();
  });
  EXPECT_EQ(complaint, "");
  EXPECT_TRUE(test::asideFiles(damaged).empty());
  EXPECT_TRUE(test::readBytes(damaged) == before);
#endif
}

}  // namespace
}  // namespace qv
