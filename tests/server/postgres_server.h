// A PostgreSQL server for the tests that need one: the one named by QV_TEST_POSTGRES_URL (the
// test script starts one for the whole run), else one started here from Debian's binaries in a
// temporary folder on loopback, run as the unprivileged "postgres" user when we are root.
#pragma once

#include <string>

namespace qv::test {

class PostgresServer {
public:
    // The server for this test process, started on first use; null, with the reason in `why`,
    // when none can be had.
    static PostgresServer* get(std::string* why);

    // A new, empty database on it, as a postgresql:// URL.
    std::string fresh_database();

    ~PostgresServer();

private:
    PostgresServer() = default;
    bool start(std::string* why);

    std::string admin_url_;  // of the "postgres" database, for CREATE DATABASE
    std::string base_url_;   // without the database name
    std::string dir_;        // our own cluster's folder, empty when the server is not ours
    std::string pg_ctl_, run_as_;
};

}  // namespace qv::test
