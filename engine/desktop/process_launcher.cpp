// posix_spawn with an argument vector: what the player clicks on can never become shell syntax.
#include "engine/desktop/process_launcher.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts programs without waiting for them and remembers their process ids until they have exited.
// Each successful spawn adds an id and then sweeps the list; the owner's regular calls to reap do
// the same sweep, without which finished children would linger as zombies.
extern char** environ;

namespace qv {

// One last sweep that does not wait: children still running carry on.
ProcessLauncher::~ProcessLauncher() { reap(); }

bool ProcessLauncher::spawn(const std::vector<std::string>& argv, std::string& error) {
  if (argv.empty() || argv[0].empty()) {
    error = "no program to start";
    return false;
  }
  std::vector<char*> args;
  // These pointers borrow argv's strings, so argv must stay unchanged until the spawn returns.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // Its own process group: a Ctrl+C meant for the game does not reach the browser it opened.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
  posix_spawnattr_setpgroup(&attr, 0);
  sigset_t none;
  sigemptyset(&none);
  // Signals blocked in the calling thread would otherwise stay blocked in the child.
  posix_spawnattr_setsigmask(&attr, &none);

  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    // posix_spawnp returns the error number itself, so rc is used here rather than errno.
    error = "cannot start " + argv[0] + ": " + std::strerror(rc);
    return false;
  }
  children_.push_back(pid);
  reap();
  return true;
}

void ProcessLauncher::reap() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    // Zero means still running, so the id stays. ECHILD means there is nothing left to wait for,
    // so it goes too.
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

bool ProcessLauncher::onPath(const std::string& program) {
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // By POSIX convention an empty PATH entry means the current directory.
    if (dir.empty()) dir = ".";
    std::filesystem::path candidate = std::filesystem::path(dir) / program;
    // Directories can pass the X_OK test as well, hence the second check.
    if (access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate)) return true;
  }
  return false;
}

}  // namespace qv
