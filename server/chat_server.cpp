// cpp-httplib around the request handler: thread pool, keep-alive, TCP_NODELAY, one log line a request.
#include "server/chat_server.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "server/chat_store.h"
#include "server/request_handler.h"
#include "server/request_log.h"

namespace qv {

namespace {

std::string_view query_part(std::string_view target) {
    const auto mark = target.find('?');
    return mark == std::string_view::npos ? std::string_view{} : target.substr(mark + 1);
}

void configure(httplib::Server& http, const ServerSettings& s) {
    const auto threads = std::size_t(s.threads);
    http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http.set_tcp_nodelay(true);
    // httplib's default also sets SO_REUSEPORT, which would let a second server share the port
    // and split the players between two databases. Only SO_REUSEADDR, for quick restarts.
    http.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    http.set_keep_alive_max_count(std::size_t(s.keepalive_max_requests));
    http.set_keep_alive_timeout(s.keepalive_timeout_s);
    http.set_read_timeout(5, 0);
    http.set_write_timeout(5, 0);
    http.set_payload_max_length(64 * 1024);  // requests carry no body
}

}  // namespace

struct ChatServer::Running {
    explicit Running(const ServerSettings& s)
        : log(s.log_path, s.log_requests), store(s.db_path, s.synchronous_full), handler(s, store, system_now) {}

    RequestLog log;
    ChatStore store;
    RequestHandler handler;
    httplib::Server http;
    std::thread thread;
    std::atomic<bool> listen_returned{false};
    int port = 0;

    // Every request, whatever its method or path, goes through here.
    httplib::Server::HandlerResponse serve(const httplib::Request& req, httplib::Response& res) {
        const auto started = std::chrono::steady_clock::now();
        HttpReply reply = handler.handle(req.method, req.path, query_part(req.target));
        res.status = reply.status;
        for (const auto& [name, value] : reply.headers) res.set_header(name, value);
        res.set_content(std::move(reply.body), reply.content_type);
        const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - started;
        log.request(req.method, req.path, reply.action, reply.status, spent.count(), reply.note);
        return httplib::Server::HandlerResponse::Handled;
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
        return fail(std::string("cannot start: ") + e.what());  // the log file or the database
    }
    configure(r->http, settings);
    Running* raw = r.get();
    r->http.set_pre_routing_handler([raw](const auto& req, auto& res) { return raw->serve(req, res); });
    if (settings.port == 0) {
        r->port = r->http.bind_to_any_port(settings.bind);
        if (r->port <= 0) return fail("cannot listen on " + settings.bind);
    } else if (r->http.bind_to_port(settings.bind, settings.port)) {
        r->port = settings.port;
    } else {
        return fail("cannot listen on " + settings.bind + ":" + std::to_string(settings.port));
    }
    r->thread = std::thread([raw] {
        raw->http.listen_after_bind();
        raw->listen_returned = true;
    });
    // httplib's stop() does nothing until the accept loop runs, so a stop() right after start()
    // would hang: wait for the loop.
    while (!r->http.is_running() && !r->listen_returned)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    r->log.note("listening on " + settings.bind + ":" + std::to_string(r->port) + ", database " + settings.db_path);
    running_ = std::move(r);
    return true;
}

int ChatServer::port() const { return running_ ? running_->port : 0; }

bool ChatServer::running() const { return running_ != nullptr; }

void ChatServer::stop() {
    if (!running_) return;
    running_->http.stop();
    if (running_->thread.joinable()) running_->thread.join();
    running_->log.note("stopped");
    running_.reset();  // closing the last connection checkpoints the WAL into the database file
}

}  // namespace qv
