// Files beside a store under test: their bytes, the moved-aside copies, and checks run in a child process
// that sees the file system as an ordinary player does.
#pragma once

#include <signal.h>     // Required for: signal(SIGXFSZ) in a child with a file size limit
#include <sys/resource.h>   // Required for: setrlimit()
#include <sys/wait.h>   // Required for: waitpid()
#include <unistd.h>     // Required for: fork(), pipe(), setuid(), _exit()

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace qv::test {

inline std::string readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

inline bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The moved-aside copies of the store itself, without their SQLite side files.
inline std::vector<std::filesystem::path> asideFiles(const std::filesystem::path& file) {
  std::vector<std::filesystem::path> out;
  const std::string prefix = file.filename().string() + ".corrupt-";
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && !endsWith(name, "-wal") && !endsWith(name, "-shm")) out.push_back(entry.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The user id checks run as when the tests run as root, who may write any file whatever its mode.
inline constexpr uid_t kPlayerUid = 65534;

// Hands `folder` and everything in it to the player the checks run as (a no-op unless running as root).
inline void giveToPlayer(const std::filesystem::path& folder) {
  if (::geteuid() != 0) return;
  [[maybe_unused]] int rc = ::chown(folder.c_str(), kPlayerUid, kPlayerUid);
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    rc = ::lchown(e.path().c_str(), kPlayerUid, kPlayerUid);
}

// Runs `check` in a child process after `setUp` (which may change the child's limits), as the player when the
// tests run as root, and returns its complaint ("" when it had none). The child cannot harm the test process.
inline std::string inChild(const std::function<void()>& setUp, const std::function<std::string()>& check) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    ::close(fds[0]);
    std::string complaint = "cannot drop privileges";
    if (::geteuid() != 0 || (::setgid(kPlayerUid) == 0 && ::setuid(kPlayerUid) == 0)) {
      if (setUp) setUp();
      complaint = check();
    }
    [[maybe_unused]] auto n = ::write(fds[1], complaint.data(), complaint.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string complaint;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) complaint.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status)) return "the check's process died (status " + std::to_string(status) + "): " + complaint;
  return complaint;
}

// A disk that is full: no file grows past `bytes` (writes past it fail instead of killing the process).
inline void fileSizeLimit(rlim_t bytes) {
  ::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{bytes, bytes};
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace qv::test
