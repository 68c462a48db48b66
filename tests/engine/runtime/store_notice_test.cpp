// The launcher shows the player, in the window, when the store cannot write its file; a script sees what a
// player sees (the notice and the values read from a read-only data folder).
#include <gtest/gtest.h>
#include <fcntl.h>      // Required for: open() of the file standard output goes to
#include <unistd.h>     // Required for: dup2()

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/runtime/launcher.h"
#include "engine/store/store.h"
#include "tests/engine/store/store_files.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

const char* const kQueries =
    "get puntos\n"
    "active StoreNotice\n"
    "text StoreNoticeTexto\n";

// Runs the launcher headless on `dataDir` with the queries as its script, in a child process (as the player
// when the tests run as root), and returns what it printed and its exit status.
std::string launchAndQuery(const fs::path& dataDir, const fs::path& scratch) {
  const fs::path script = scratch / "queries.txt";
  const fs::path printed = scratch / "printed.txt";
  std::ofstream(script) << kQueries;
  std::ofstream(printed).close();
  test::giveToPlayer(scratch);
  const std::string complaint = test::inChild({}, [&]() -> std::string {
    const int fd = ::open(printed.c_str(), O_WRONLY | O_TRUNC);
    if (fd < 0 || ::dup2(fd, 1) < 0) return "cannot send standard output to a file";
    LaunchConfig config;
    config.firstScene = "first";
    config.registerScenes = [](Engine& e) { e.registerScene("first", [](Scene&) {}); };
    std::vector<std::string> words{"quorvain", "--headless", "--data-dir", dataDir.string(), "--script",
                                   script.string()};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    const int status = launch(static_cast<int>(argv.size()), argv.data(), config);
    std::cout.flush();
    return "status " + std::to_string(status);
  });
  return test::readBytes(printed) + complaint;
}

TEST(StoreNoticeTest, TheWindowSaysWhenTheStoreCannotWriteItsFile) {
  struct Case {
    const char* name;
    std::function<fs::path(const TempDir&)> dataDir;   // prepares the data folder
    std::string expected;
  };
  const std::string shown = "text StoreNoticeTexto=";
  const std::vector<Case> cases = {
      {"writable folder",
       [](const TempDir& t) {
         fs::create_directory(t / "data");
         Store::open(t / "data" / "store.sqlite")->setInt("puntos", 5000);
         return t / "data";
       },
       "get puntos=5000\nerror: line 2: no object named 'StoreNotice'\nstatus 1"},
      // The player's saved game on a read-only folder: its values are shown, and so is the notice.
      {"read-only folder",
       [](const TempDir& t) {
         fs::create_directory(t / "data");
         Store::open(t / "data" / "store.sqlite")->setInt("puntos", 5000);
         fs::permissions(t / "data", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                         fs::perm_options::remove);
         return t / "data";
       },
       "get puntos=5000\nactive StoreNotice=true\n" + shown +
           "Read-only save: changes are lost on quit\nstatus 0"},
      // No store can be made at all: a file sits where the data folder should be.
      {"no folder",
       [](const TempDir& t) {
         test::writeBytes(t / "data", "not a folder");
         return t / "data";
       },
       "get puntos=<absent>\nactive StoreNotice=true\n" + shown +
           "Cannot save: progress is lost on quit\nstatus 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    const fs::path dataDir = c.dataDir(folder);
    EXPECT_EQ(launchAndQuery(dataDir, folder.path()), c.expected);
    fs::permissions(dataDir, fs::perms::owner_all, fs::perm_options::add);
  }
}

}  // namespace
}  // namespace qv
