// Runs quorvain-server as a child process on a free loopback port, for tests that need the real thing.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace qv::test {

class ServerProcess {
public:
    // Starts the binary with `args` plus "--bind 127.0.0.1 --port 0" and waits for its
    // "listening" line. Throws std::runtime_error when it does not come up.
    explicit ServerProcess(const std::vector<std::string>& args);
    // The same with every file the process writes limited to `file_size_limit` bytes (through
    // prlimit), as on a full disk: writes past it fail with EFBIG instead of ending the process.
    ServerProcess(const std::vector<std::string>& args, long file_size_limit);
    ~ServerProcess();  // kills the process if it still runs
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    // Sends `signal` and waits: the exit code, or 128 + the signal that ended the process.
    int stop(int signal);

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace qv::test
