// quorvain-server: the chat and creature server. Serves until SIGTERM or SIGINT, then stops cleanly.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <sys/resource.h>

#include "server/chat_server.h"

namespace {

// Turns the command line into a settings object, fits the connection cap to the open-file limit,
// and runs one chat server until a stop signal arrives. The options are bound to fields of the
// settings, so parsing writes straight into them, and values already there serve as the defaults
// shown in the help. The stop signals are blocked before the server starts, because a thread takes
// its signal mask from the thread that creates it. The main thread then sleeps in sigwait and
// stops the server from ordinary code instead of from a signal handler.
void add_flags(CLI::App& app, qv::ServerSettings& s) {
    app.add_option("--bind", s.bind, "Address to listen on")->capture_default_str();
    app.add_option("--port", s.port, "Port to listen on; 0 picks a free one")->capture_default_str();
    app.add_option("--db", s.db_path,
                   "SQLite database file (created when missing), or a postgresql:// URL that several servers share")
        ->capture_default_str();
    app.add_option("--threads", s.threads, "Event-loop threads; 0 takes one a core, at most 4")->capture_default_str();
    app.add_option("--workers", s.workers, "Threads for requests that wait for the database")->capture_default_str();
    app.add_option("--queue", s.queue_limit, "Requests that may wait for a worker; more get 503")
        ->capture_default_str();
    app.add_option("--max-connections", s.max_connections, "Connections open at once")->capture_default_str();
    app.add_option("--max-per-address", s.max_connections_per_address, "Connections open at once from one address")
        ->capture_default_str();
    app.add_option("--request-timeout-ms", s.request_timeout_ms, "Time for a whole request, first byte to last")
        ->capture_default_str();
    app.add_option("--history", s.history_limit, "Messages sent per fetch or poll")->capture_default_str();
    app.add_option("--cache-messages", s.cache_messages, "Newest messages kept in memory")->capture_default_str();
    app.add_option("--online-minutes", s.online_minutes, "Minutes a player stays listed after being seen")
        ->capture_default_str();
    app.add_option("--player-list-limit", s.player_list_limit, "Most players listed")->capture_default_str();
    app.add_option("--keep-days", s.keep_days, "Days messages and players are kept; 0 keeps them all")
        ->capture_default_str();
    app.add_option("--max-message", s.max_message_chars, "Longest message, in characters")->capture_default_str();
    app.add_option("--max-nick", s.max_nick_chars, "Longest nick name, in characters")->capture_default_str();
    app.add_option("--max-device-id", s.max_device_id_chars, "Longest device identifier")->capture_default_str();
    app.add_option("--max-colour", s.max_color_chars, "Longest creature colour text")->capture_default_str();
    app.add_option("--rate", s.posts_per_minute, "Messages a player may post per minute; 0 turns the limit off")
        ->capture_default_str();
    app.add_option("--burst", s.post_burst, "Messages a player may post at once before the rate applies")
        ->capture_default_str();
    app.add_option("--keepalive-timeout", s.keepalive_timeout_s, "Seconds a connection is kept between requests")
        ->capture_default_str();
    app.add_option("--keepalive-requests", s.keepalive_max_requests, "Requests served on one connection")
        ->capture_default_str();
    app.add_option("--trusted-proxy", s.trusted_proxies,
                   "Address of a reverse proxy whose X-Forwarded-For header is believed (repeatable)");
    app.add_flag("--sync-full", s.synchronous_full, "Sync every commit to disk (survives power loss)");
    app.add_option("--log", s.log_path, "Log file; standard error when not given");
    // The callback runs only when the flag is given, so without it log_requests keeps the value it
    // had. It holds the settings by reference, which must therefore outlive the parse.
    app.add_flag_callback("--quiet", [&s] { s.log_requests = false; }, "Do not log each request");
}

}  // namespace

int main(int argc, char** argv) {
    qv::ServerSettings settings;
    CLI::App app{"quorvain-server: the Quorvain chat and creature server"};
    add_flags(app, settings);
    // The macro returns from main by itself on a bad option or on --help, so nothing below runs in
    // those cases.
    CLI11_PARSE(app, argc, argv);

    // Every connection is a descriptor: take what the system allows, and keep the cap below it.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        // A process may raise its soft limit up to the hard limit without privileges. The limit is
        // read back afterwards because setrlimit can fail, and the cap must follow the limit in
        // force.
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
        getrlimit(RLIMIT_NOFILE, &files);
        // Leaves 128 descriptors for everything other than client connections: a limit of 1024
        // gives 896. rlim_t is unsigned, so a limit of 128 or less takes 1 instead of wrapping
        // round to a huge number.
        const auto usable = files.rlim_cur > 128 ? files.rlim_cur - 128 : 1;
        // The sign is tested before the cast, since a negative cap would turn into a huge unsigned
        // value. A cap of zero or less goes to the server unchanged.
        if (settings.max_connections > 0 && rlim_t(settings.max_connections) > usable) {
            std::fprintf(stderr, "quorvain-server: at most %llu connections (open file limit)\n",
                         static_cast<unsigned long long>(usable));
            settings.max_connections = int(usable);
        }
    }

    // Blocked before any thread starts, so every thread inherits the mask and only sigwait sees them.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGTERM);
    sigaddset(&stop_signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    qv::ChatServer server;
    std::string error;
    if (!server.start(settings, &error)) {
        std::fprintf(stderr, "quorvain-server: %s\n", error.c_str());
        return 1;
    }
    // The port is asked of the server, because with --port 0 the settings still say 0. The flush
    // matters when the output is a pipe or a file, where the line would otherwise stay in the
    // buffer.
    std::printf("quorvain-server listening on http://%s:%d/\n", settings.bind.c_str(), server.port());
    std::fflush(stdout);

    int received = 0;
    // A signal that came after the mask was set stays pending and is taken here, so a stop
    // requested during start-up is not lost.
    sigwait(&stop_signals, &received);
    server.stop();
    return 0;
}
