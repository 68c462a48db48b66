// An event-driven HTTP/1.1 server: a few event-loop threads serve every connection, with a deadline
// for each whole request, an idle limit between requests, connection caps, pipelined requests
// answered in order, and a stop that lets the requests in progress finish.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "server/http_reply.h"

namespace qv {

struct HttpLimits {
    int threads = 2;                                       // event-loop threads
    int max_connections = 20000;                           // open at once, in all
    int max_per_address = 256;                             // open at once from one remote address
    int max_requests_per_connection = 100000;              // then the connection is closed
    std::chrono::milliseconds request_deadline{5000};      // first byte to last byte of a request
    std::chrono::milliseconds idle_timeout{15000};         // between requests on a kept connection
    std::chrono::milliseconds handling_deadline{30000};    // a request handed off must be answered by then
    std::chrono::milliseconds shutdown_grace{1500};        // requests in progress may finish this long
    std::size_t max_header_bytes = 8192;
    std::size_t max_body_bytes = 65536;
};

struct HttpRequest {
    std::string_view method;
    std::string_view target;  // path and query, undecoded
    std::string_view peer;    // the remote address as text
    std::string_view forwarded_for;  // the X-Forwarded-For header, when there is one
};

namespace http_detail {
class Connection;
}

// Hands a reply back to the connection the request came on. Copyable; calling it from any
// thread is fine. The first call counts; later ones are ignored. A connection whose handler
// never answers is closed at the handling deadline.
class Responder {
public:
    Responder() = default;
    void operator()(HttpReply reply) const;

private:
    friend class http_detail::Connection;
    Responder(std::shared_ptr<http_detail::Connection> connection, std::uint64_t sequence)
        : connection_(std::move(connection)), sequence_(sequence) {}
    std::shared_ptr<http_detail::Connection> connection_;
    std::uint64_t sequence_ = 0;
};

// On an event-loop thread: runs `fn` on this thread once the events ready now are handled. False
// (and `fn` dropped) on any other thread.
bool run_after_ready_events(std::function<void()> fn);

class HttpServer {
public:
    // Runs on an event-loop thread for each complete request; it must not block. It may answer at
    // once (calling `respond` before returning) or later from another thread.
    using Handler = std::function<void(const HttpRequest&, const Responder& respond)>;
    // Called after each reply is written (for the request log), on the event-loop thread.
    using Observer = std::function<void(const HttpRequest&, const HttpReply&, double micros)>;

    HttpServer(HttpLimits limits, Handler handler, Observer observer = {});
    ~HttpServer();  // stops if running
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds the address (port 0 picks a free one). False with the reason in `error` when it cannot.
    bool bind(const std::string& address, int port, std::string* error);
    int port() const;
    // Starts the event-loop threads; returns at once.
    void start();
    // Stops accepting, closes connections between requests, lets requests in progress finish
    // within the shutdown grace, then closes the rest and joins the threads. Safe to call twice.
    void stop();

    // Open connections, for tests and the log.
    int open_connections() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv
