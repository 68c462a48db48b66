// Range checks for the server's settings, so a bad flag fails at start and not on some request.
#include "server/server_settings.h"

namespace qv {

namespace {

// Both bounds are inclusive and an empty string means the value passes. A port of 65536 gives
// "port must be between 0 and 65535", with `name` put into the text as it stands.
std::string check_range(const char* name, long long value, long long low, long long high) {
    if (value >= low && value <= high) return {};
    return std::string(name) + " must be between " + std::to_string(low) + " and " + std::to_string(high);
}

}  // namespace

std::string validate(const ServerSettings& s) {
    // The whole array is built before anything is reported, so its order only decides which
    // problem is named first. A lower bound of 0 is used where zero has a meaning of its own: any
    // free port, automatic threads, the file limit's connections, or keeping everything. The
    // online minutes may reach 10080, which is a week. The posting rate is a double, so it is
    // compared directly instead of going through the integer check.
    const std::string checks[] = {
        s.bind.empty() ? std::string("bind address is empty") : std::string(),
        s.db_path.empty() ? std::string("database path is empty") : std::string(),
        check_range("port", s.port, 0, 65535),
        check_range("threads", s.threads, 0, 256),
        check_range("workers", s.workers, 1, 1024),
        check_range("queue limit", s.queue_limit, 1, 1000000),
        check_range("connection cap", s.max_connections, 0, 10000000),
        check_range("connection cap per address", s.max_connections_per_address, 1, 10000000),
        check_range("request time-out", s.request_timeout_ms, 10, 600000),
        check_range("history limit", s.history_limit, 1, 10000),
        check_range("messages in memory", s.cache_messages, 1, 10000000),
        check_range("online minutes", s.online_minutes, 1, 7 * 24 * 60),
        check_range("player list limit", s.player_list_limit, 1, 10000),
        check_range("keep days", s.keep_days, 0, 100000),
        check_range("message cap", s.max_message_chars, 1, 10000),
        check_range("nick cap", s.max_nick_chars, 1, 1000),
        check_range("device id cap", s.max_device_id_chars, 1, 1000),
        check_range("colour cap", s.max_color_chars, 1, 1000),
        s.posts_per_minute < 0 ? std::string("posts per minute must not be negative") : std::string(),
        check_range("post burst", s.post_burst, 1, 10000),
        check_range("keep-alive timeout", s.keepalive_timeout_s, 1, 3600),
        check_range("keep-alive requests", s.keepalive_max_requests, 1, 100000000),
    };
    // Only the first problem is returned; a second bad setting shows up after the first is
    // corrected.
    for (const auto& problem : checks)
        if (!problem.empty()) return problem;
    return {};
}

}  // namespace qv
