// posix_spawn of the server with its standard output on a pipe, read until the listening line.
#include "tests/server/server_process.h"

#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qv::test {

namespace {

// Reads one line from `fd`, waiting at most `timeout_ms` in all.
std::string read_line(int fd, int timeout_ms) {
    std::string line;
    char c = 0;
    while (line.size() < 512) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeout_ms) <= 0) break;
        if (read(fd, &c, 1) != 1 || c == '\n') break;
        line += c;
    }
    return line;
}

int port_of(const std::string& line) {
    // "quorvain-server listening on http://127.0.0.1:PORT/"
    const auto colon = line.rfind(':');
    if (line.find("listening on") == std::string::npos || colon == std::string::npos) return 0;
    return std::atoi(line.c_str() + colon + 1);
}

}  // namespace

ServerProcess::ServerProcess(const std::vector<std::string>& args) : ServerProcess(args, 0) {}

ServerProcess::ServerProcess(const std::vector<std::string>& args, long file_size_limit) {
    std::vector<std::string> all;
    if (file_size_limit > 0) {
        // The signal a write past the limit raises would end the server; ignored, the write fails.
        // An ignored signal stays ignored in the spawned process.
        std::signal(SIGXFSZ, SIG_IGN);
        all = {"prlimit", "--fsize=" + std::to_string(file_size_limit)};
    }
    for (const char* a : {QV_SERVER_BINARY, "--bind", "127.0.0.1", "--port", "0"}) all.emplace_back(a);
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const int rc = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        throw std::runtime_error("cannot start " + all[0]);
    }
    const std::string line = read_line(out[0], 10000);
    close(out[0]);
    port_ = port_of(line);
    if (port_ <= 0) {
        stop(SIGKILL);
        throw std::runtime_error("the server did not start: \"" + line + "\"");
    }
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) stop(SIGKILL);
}

int ServerProcess::stop(int signal) {
    if (pid_ <= 0) return -1;
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

}  // namespace qv::test
