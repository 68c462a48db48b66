// The chat server's settings: where it listens, where it stores, and the limits it enforces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

struct ServerSettings {
    std::string bind = "127.0.0.1";
    int port = 8787;                    // 0 picks a free port (see ChatServer::port())
    std::string db_path = "quorvain-server.db";  // or a "postgresql://" URL shared by several servers
    int threads = 0;                    // event-loop threads; 0: one a core, at most 4
    int workers = 4;                    // threads for the few reads that must wait for the database
    int queue_limit = 1024;             // requests waiting for a worker; beyond it: 503
    int max_connections = 0;            // open at once, beyond it 503 and close; 0: what the file limit allows
    int max_connections_per_address = 256;
    int request_timeout_ms = 5000;      // for a whole request, first byte to last

    int history_limit = 100;            // newest messages per fetch, also the cap of one poll
    int cache_messages = 5000;          // newest messages kept in memory (fetches answer from there)
    int online_minutes = 30;            // a player counts as present this long after being seen
    int player_list_limit = 200;
    int keep_days = 30;                 // messages and players older than this are deleted; 0 keeps all

    int max_message_chars = 200;        // characters are Unicode code points
    int max_nick_chars = 32;
    int max_device_id_chars = 128;
    int max_color_chars = 64;

    double posts_per_minute = 20;       // per device identifier; 0 turns the limit off
    int post_burst = 5;

    int keepalive_timeout_s = 15;       // idle limit between requests; the game polls every 8 s
    int keepalive_max_requests = 10000;
    bool synchronous_full = false;      // fsync every commit (survives power loss, slower)

    // Addresses of reverse proxies whose X-Forwarded-For is believed: behind one, the player's own
    // address (which keeps a polling player listed) is the last one the proxy added.
    std::vector<std::string> trusted_proxies;

    bool log_requests = true;
    std::string log_path;               // empty: standard error
};

// Returns an empty string when the settings are usable, else what is wrong with them.
std::string validate(const ServerSettings& settings);

}  // namespace qv
