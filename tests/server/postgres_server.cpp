// initdb and pg_ctl through std::system: every path in the commands is one we made (mkdtemp).
#include "tests/server/postgres_server.h"

#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

namespace qv::test {

namespace {

// Provides the PostgreSQL server the tests run on: the one named in the environment, or a
// throwaway cluster created in a temporary folder. get holds one instance per process, or the
// reason there is none, and start fills in the URLs that fresh_database needs. Only a cluster of
// our own sets dir_, and the destructor goes by that to know whether it has a server to stop and a
// folder to delete.
int free_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    // The port in the address is still 0, so the kernel picks a free one and getsockname reads it
    // back.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

std::string find_bin(const std::string& name) {
    std::error_code ec;
    // With the error code, a missing folder gives an empty loop instead of an exception, and so an
    // empty result.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
        const auto candidate = entry.path() / "bin" / name;
        if (std::filesystem::exists(candidate)) return candidate.string();
    }
    return {};
}

bool reachable(const std::string& url) {
    PGconn* c = PQconnectdb(url.c_str());
    const bool ok = PQstatus(c) == CONNECTION_OK;
    // libpq needs PQfinish even when the connection failed, or the object leaks.
    PQfinish(c);
    return ok;
}

std::unique_ptr<PostgresServer>& instance() {
    // Being static, the instance is destroyed at normal process exit, which is what stops our own
    // server.
    static std::unique_ptr<PostgresServer> server;
    return server;
}

}  // namespace

PostgresServer* PostgresServer::get(std::string* why) {
    auto& server = instance();
    // Kept between calls so that a failed start is reported again to each later test, not tried
    // again.
    static std::string failure;
    if (!server && failure.empty()) {
        // The constructor is private, which rules out make_unique.
        std::unique_ptr<PostgresServer> s(new PostgresServer());
        if (s->start(&failure))
            server = std::move(s);
        else if (failure.empty())
            failure = "unknown reason";
    }
    if (!server && why) *why = failure;
    return server.get();
}

bool PostgresServer::start(std::string* why) {
    // A variable that is set but empty counts as not set.
    if (const char* url = std::getenv("QV_TEST_POSTGRES_URL"); url && *url) {
        // "postgresql://user@host:port" (the script's server): databases are made on it.
        base_url_ = url;
        while (!base_url_.empty() && base_url_.back() == '/') base_url_.pop_back();
        admin_url_ = base_url_ + "/postgres";
        if (!reachable(admin_url_)) {
            *why = "QV_TEST_POSTGRES_URL is set but " + admin_url_ + " does not answer";
            return false;
        }
        return true;
    }
    const std::string initdb = find_bin("initdb");
    pg_ctl_ = find_bin("pg_ctl");
    if (initdb.empty() || pg_ctl_.empty()) {
        *why = "no initdb or pg_ctl under /usr/lib/postgresql (the postgresql package; scripts/bootstrap installs it)";
        return false;
    }
    // mkdtemp writes the final name over the X characters, so it needs a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-pg-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        *why = "mkdtemp failed";
        return false;
    }
    dir_ = pattern;
    if (::geteuid() == 0) {
        // PostgreSQL refuses to run as root.
        const passwd* pw = ::getpwnam("postgres");
        if (!pw) {
            *why = "running as root and there is no \"postgres\" user to run the server as";
            return false;
        }
        // mkdtemp leaves the folder open to its owner alone, here root, so initdb could not write
        // to it as another user.
        if (::chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
            *why = "cannot hand " + dir_ + " to the postgres user";
            return false;
        }
        run_as_ = "runuser -u postgres -- ";
    }
    const int port = free_port();
    const std::string quiet = " >" + dir_ + "/setup.log 2>&1";
    // With trust authentication no password is needed, so the URLs carry just the user name.
    const std::string init = run_as_ + initdb + " -D " + dir_ + "/data -A trust -U quorvain -E UTF8 --no-sync" + quiet;
    if (std::system(init.c_str()) != 0) {
        *why = "initdb failed (see " + dir_ + "/setup.log)";
        return false;
    }
    // The Unix socket goes into our folder too, as the default place may not be writable.
    // Durability is switched off for speed, since the cluster is thrown away.
    const std::string options = "-k " + dir_ + " -c listen_addresses=127.0.0.1 -p " + std::to_string(port) +
                                " -c fsync=off -c synchronous_commit=off -c full_page_writes=off";
    const std::string launch = run_as_ + pg_ctl_ + " -D " + dir_ + "/data -l " + dir_ + "/server.log -o '" +
                               options + "' -w -t 30 start" + quiet;
    if (std::system(launch.c_str()) != 0) {
        *why = "pg_ctl start failed (see " + dir_ + "/server.log)";
        return false;
    }
    base_url_ = "postgresql://quorvain@127.0.0.1:" + std::to_string(port);
    admin_url_ = base_url_ + "/postgres";
    // Up to 100 tries 50 ms apart, so about 5 s of waiting at least before giving up.
    for (int i = 0; i < 100 && !reachable(admin_url_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!reachable(admin_url_)) {
        *why = "the server started but does not answer at " + admin_url_;
        return false;
    }
    return true;
}

PostgresServer::~PostgresServer() {
    if (dir_.empty()) return;
    if (!pg_ctl_.empty()) {
        // An immediate stop skips the orderly shutdown, which is pointless for data deleted next.
        const std::string stop = run_as_ + pg_ctl_ + " -D " + dir_ + "/data -m immediate -w stop >/dev/null 2>&1";
        [[maybe_unused]] const int rc = std::system(stop.c_str());
    }
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::string PostgresServer::fresh_database() {
    // The process ID separates test processes sharing one server, and the counter separates
    // databases within a process.
    static std::atomic<int> counter{0};
    const std::string name = "qv_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    PGconn* c = PQconnectdb(admin_url_.c_str());
    PGresult* r = PQexec(c, ("CREATE DATABASE " + name).c_str());  // a name made of digits and letters
    // After a failed connection PQexec returns null, which PQresultStatus reports as a fatal error
    // and PQclear accepts, so that case also ends in an empty string.
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    PQfinish(c);
    return ok ? base_url_ + "/" + name : std::string();
}

}  // namespace qv::test
