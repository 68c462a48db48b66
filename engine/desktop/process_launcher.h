// Starts helper programs (xdg-open, xdg-email) from an argument vector, never through a shell, and reaps them.
#pragma once
#include <string>
#include <vector>

#include <sys/types.h>

namespace qv {

class ProcessLauncher {
 public:
  ProcessLauncher() = default;
  ~ProcessLauncher();
  ProcessLauncher(const ProcessLauncher&) = delete;
  ProcessLauncher& operator=(const ProcessLauncher&) = delete;

  // Starts argv[0] (looked up on PATH) with the arguments as given; its output goes to /dev/null.
  // False with the reason in `error` when it could not be started.
  bool spawn(const std::vector<std::string>& argv, std::string& error);
  // Reaps children that have exited; call now and then (the platform does it every frame).
  void reap();
  size_t running() const { return children_.size(); }

  // True when `program` is an executable found on PATH.
  static bool onPath(const std::string& program);

 private:
  std::vector<pid_t> children_;
};

}  // namespace qv
