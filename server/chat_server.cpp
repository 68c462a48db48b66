// The event-driven HTTP core around the request handler: answers that are in memory go out on the
// event-loop thread at once; requests that must wait for the database go to a small pool through
// a bounded queue, and get 503 with Retry-After when it is full.
#include "server/chat_server.h"

#include <algorithm>
#include <optional>
#include <thread>

#include <sys/resource.h>

#include "server/chat_store.h"
#include "server/http_server.h"
#include "server/request_handler.h"
#include "server/request_log.h"
#include "server/work_pool.h"

namespace qv {

namespace {

std::pair<std::string_view, std::string_view> split_target(std::string_view target) {
    const auto mark = target.find('?');
    if (mark == std::string_view::npos) return {target, {}};
    return {target.substr(0, mark), target.substr(mark + 1)};
}

int event_threads(const ServerSettings& s) {
    if (s.threads > 0) return s.threads;
    const unsigned cores = std::thread::hardware_concurrency();
    return int(std::clamp(cores, 1u, 4u));
}

HttpLimits limits_of(const ServerSettings& s) {
    HttpLimits limits;
    limits.threads = event_threads(s);
    limits.max_connections = s.max_connections;
    if (limits.max_connections == 0) {
        // Every connection is a descriptor: keep some for the database, the log and the rest.
        rlimit files{};
        const bool known = getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY;
        limits.max_connections = known ? int(std::max<rlim_t>(64, std::min<rlim_t>(files.rlim_cur, 1 << 24) - 128))
                                       : 100000;
    }
    limits.max_per_address = s.max_connections_per_address;
    limits.max_requests_per_connection = s.keepalive_max_requests;
    limits.request_deadline = std::chrono::milliseconds(s.request_timeout_ms);
    limits.idle_timeout = std::chrono::seconds(s.keepalive_timeout_s);
    return limits;
}

}  // namespace

struct ChatServer::Running {
    explicit Running(const ServerSettings& s)
        : log(s.log_path, s.log_requests),
          http(limits_of(s), [this](const HttpRequest& req, const Responder& respond) { serve(req, respond); },
               [this](const HttpRequest& req, const HttpReply& reply, double micros) {
                   log.request(req.method, split_target(req.target).first, reply.action, reply.status, micros,
                               reply.note);
               }),
          settings(s) {}

    // After the port is bound (so a taken port is reported as such, not as a database in use).
    void open_store() {
        store.emplace(settings.db_path, settings.synchronous_full,
                      StoreOptions{std::max(settings.cache_messages, settings.history_limit),
                                   std::size_t(settings.queue_limit)});
        // Posts are committed on the event loop that read them, between two rounds of events,
        // while the database is free: no thread switch between a post and its reply.
        store->commit_posts_on_caller(run_after_ready_events);
        handler.emplace(settings, *store, system_now);
        pool.emplace(settings.workers, std::size_t(settings.queue_limit));
    }

    // Declared in this order so that it is undone in reverse: the pool's jobs and the store's
    // writes still hand replies to the HTTP core's loops until they are gone.
    RequestLog log;
    HttpServer http;
    ServerSettings settings;
    std::optional<ChatStore> store;
    std::optional<RequestHandler> handler;
    std::optional<WorkPool> pool;
    int port = 0;

    // The player's address: the peer, or behind a trusted reverse proxy the last address it added.
    std::string_view player_address(const HttpRequest& req) const {
        if (req.forwarded_for.empty() ||
            std::find(settings.trusted_proxies.begin(), settings.trusted_proxies.end(), req.peer) ==
                settings.trusted_proxies.end())
            return req.peer;
        std::string_view last = req.forwarded_for.substr(req.forwarded_for.rfind(',') + 1);
        while (!last.empty() && last.front() == ' ') last.remove_prefix(1);
        while (!last.empty() && last.back() == ' ') last.remove_suffix(1);
        return last.empty() || last.size() > 64 ? req.peer : last;
    }

    void serve(const HttpRequest& req, const Responder& respond) {
        const auto [path, query] = split_target(req.target);
        const std::string_view address = player_address(req);
        if (handler->start_async(req.method, path, query, [respond](HttpReply r) { respond(std::move(r)); })) return;
        if (auto reply = handler->answer_from_memory(req.method, path, query, address))
            return respond(std::move(*reply));
        const bool queued = pool->try_submit([this, method = std::string(req.method),
                                              target = std::string(req.target), peer = std::string(address), respond] {
            const auto [p, q] = split_target(target);
            respond(handler->handle(method, p, q, peer));
        });
        if (!queued) {
            HttpReply busy = unavailable_reply("server busy: try again in a moment", 1);
            busy.note = "queue full";
            respond(std::move(busy));
        }
    }
};

ChatServer::ChatServer() = default;

ChatServer::~ChatServer() { stop(); }

bool ChatServer::start(const ServerSettings& settings, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (running_) return fail("the server is already running");
    if (auto problem = validate(settings); !problem.empty()) return fail(problem);
    std::unique_ptr<Running> r;
    try {
        r = std::make_unique<Running>(settings);
    } catch (const std::exception& e) {
        return fail(std::string("cannot start: ") + e.what());  // the log file
    }
    std::string why;
    if (!r->http.bind(settings.bind, settings.port, &why)) {
        if (settings.port == 0) return fail("cannot listen on " + settings.bind);
        return fail("cannot listen on " + settings.bind + ":" + std::to_string(settings.port));
    }
    try {
        r->open_store();
    } catch (const std::exception& e) {
        return fail(std::string("cannot start: ") + e.what());  // the database
    }
    r->port = r->http.port();
    r->http.start();
    r->log.note("listening on " + settings.bind + ":" + std::to_string(r->port) + ", database " + settings.db_path);
    running_ = std::move(r);
    return true;
}

int ChatServer::port() const { return running_ ? running_->port : 0; }

bool ChatServer::running() const { return running_ != nullptr; }

void ChatServer::stop() {
    if (!running_) return;
    running_->http.stop();
    running_->pool.reset();
    running_->store.reset();  // its last writes still answer through the handler
    running_->handler.reset();
    running_->log.note("stopped");
    running_.reset();  // closing the last connection checkpoints the WAL into the database file
}

}  // namespace qv
