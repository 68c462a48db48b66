// The event loops, the connection state machine and the shutdown sequence of HttpServer.
//
// Each connection lives on one event-loop thread and moves through Idle (kept open between
// requests), Reading (a request has begun: its whole-request deadline runs), Handling (the
// handler has it), Writing and Draining (our side is done; the peer's remaining bytes are read
// and dropped so the reply is not lost to a reset). One request is handled at a time per
// connection, so pipelined requests are answered in the order they came. Deadlines are checked
// by a sweep on each loop every few milliseconds rather than by a timer per request.
#include <utility>  // before Boost.Asio: its awaitable.hpp needs std::exchange

#include "server/http_server.h"
#include "server/thread_name.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/status.hpp>
#include <boost/beast/http/string_body.hpp>

#include <array>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

namespace qv {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

namespace {

// The sweep compares each deadline with the current time only once per pass, so a connection can
// outlive its deadline by about this much, or longer on a busy loop.
constexpr auto sweep_interval = std::chrono::milliseconds(50);
// Set once, when draining begins, and not renewed by the bytes that arrive: a peer that keeps
// sending is still cut off after this time.
constexpr auto drain_time = std::chrono::milliseconds(1000);
constexpr std::size_t read_chunk = 4096;

std::string_view view(boost::beast::string_view text) { return {text.data(), text.size()}; }

// Packs the address into its raw bytes, as the key of the per-address count. An IPv4 key has 4
// bytes and an IPv6 key has 16, so the two families cannot collide. The result is binary and not
// fit for a log; the printable form is made separately in admit().
std::string address_key(const asio::ip::address& address) {
    if (address.is_v4()) {
        const auto bytes = address.to_v4().to_bytes();
        return std::string(bytes.begin(), bytes.end());
    }
    const auto bytes = address.to_v6().to_bytes();
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

namespace http_detail {

struct Loop;

// What HttpServer::Impl offers the connections.
struct Shared {
    Shared(HttpLimits l, HttpServer::Handler h, HttpServer::Observer o)
        : limits(l), handler(std::move(h)), observer(std::move(o)) {}

    HttpLimits limits;
    // Called on the thread of the loop that owns the connection, so with several loops it may run
    // on several threads at once. While it runs, that loop serves nothing else.
    HttpServer::Handler handler;
    HttpServer::Observer observer;
    // Atomic because admit() raises it on the first loop's thread while connections lower it on
    // their own loops' threads, and stop() polls it from outside.
    std::atomic<int> open{0};
    std::mutex addresses_mutex;
    std::unordered_map<std::string, int> per_address;

    // Undoes one admission: it must run exactly once for each time admit() counted a connection.
    // An address whose count reaches zero is erased, so the map holds no entries for peers that
    // have gone.
    void release(const std::string& key) {
        open.fetch_sub(1);
        std::lock_guard lock(addresses_mutex);
        if (auto it = per_address.find(key); it != per_address.end() && --it->second <= 0) per_address.erase(it);
    }
};

// One event loop with the connections it owns. Its members, `io` aside, are touched only by the
// thread running `io` once the server has started, which is why they need no lock; other threads
// post work to `io` instead. `io` is declared first because the timer and the sockets refer to it
// and must be destroyed before it.
struct Loop {
    asio::io_context io{1};
    asio::steady_timer sweep{io};
    // Unordered: remove() fills a gap with the last element. A connection is listed from add()
    // until its close(), and its `index` must match its position throughout.
    std::vector<std::shared_ptr<Connection>> connections;
    bool stopping = false;

    void add(const std::shared_ptr<Connection>& c);
    void remove(Connection* c);
    void sweep_now();
    void schedule_sweep();
    void begin_stop();
    void close_all();
};

// The state has no lock, because everything except post_reply() and on_own_thread() must run on
// the owning loop's thread. The loop's list holds one reference; every pending read, write or
// posted reply holds another through `self`, so a completion that arrives after close() still
// finds the object and returns on seeing Closed.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    enum class State { Idle, Reading, Handling, Writing, Draining, Closed };

    // A connection over a cap is `refused`: it gets a 503 without its request being read, and
    // is not counted against the caps.
    Connection(Shared& shared, Loop& loop, tcp::socket socket, std::string key, std::string peer, bool refused)
        : shared_(shared), loop_(loop), socket_(std::move(socket)), key_(std::move(key)), peer_(std::move(peer)),
          buffer_(shared.limits.max_header_bytes + shared.limits.max_body_bytes + read_chunk), refused_(refused) {}

    void start() {
        boost::system::error_code ignored;
        socket_.set_option(tcp::no_delay(true), ignored);
        // A refused connection skips straight to writing. With keep-alive off, on_written() then
        // drains it, so whatever request the peer sent is read and dropped unparsed.
        if (refused_) {
            state_ = State::Handling;
            keep_alive_ = false;
            started_ = SteadyClock::now();
            HttpReply busy = unavailable_reply("server busy: too many connections", 5);
            busy.note = "connection cap";
            return write(std::move(busy));
        }
        // A fresh connection must bring its first request within the request deadline.
        state_ = State::Reading;
        deadline_ = SteadyClock::now() + shared_.limits.request_deadline;
        parse();
    }

    // Called by the loop's sweep.
    void check_deadline(SteadyClock::time_point now) {
        // Applies in every open state, with whatever deadline the last transition set. A handler
        // that overruns the handling deadline therefore has its connection closed without a reply,
        // and its late answer is dropped by on_reply().
        if (state_ != State::Closed && now >= deadline_) close();
    }

    // The server is stopping: a connection with no request in progress closes now; one with a
    // request finishes it and then closes.
    void begin_stop() {
        if (state_ == State::Idle || state_ == State::Reading) close();
        // For a request in the handler or a reply being written, this makes on_written() drain and
        // close instead of waiting for another request. A reply whose header was already built
        // without "Connection: close" is still followed by the close.
        keep_alive_ = false;
    }

    void on_reply(std::uint64_t sequence, HttpReply reply) {
        // A reply counts only for the request now being handled. If request 3 was answered and
        // request 4 is in the handler, a second answer carrying 3 fails the sequence check; a
        // second answer to 4 once its writing has begun fails the state check.
        if (state_ != State::Handling || sequence != sequence_) return;
        // The handler answered before returning. The reply is parked and dispatch() writes it once
        // the handler is done, so that writing never starts in the middle of the handler's own
        // call.
        if (in_handler_) {
            early_reply_ = std::move(reply);
            return;
        }
        write(std::move(reply));
    }

    bool on_own_thread() const { return loop_.io.get_executor().running_in_this_thread(); }
    // The way in for other threads: it touches no connection state itself, and the posted function
    // keeps the connection alive until the loop has looked at the reply.
    void post_reply(std::uint64_t sequence, HttpReply reply) {
        asio::post(loop_.io, [self = shared_from_this(), sequence, reply = std::move(reply)]() mutable {
            self->on_reply(sequence, std::move(reply));
        });
    }

    void close() {
        if (state_ == State::Closed) return;
        // Set before the socket is closed: the pending operations complete later with an error,
        // and Closed tells them to do nothing. It also makes a second close() harmless, so the
        // counts are released once.
        state_ = State::Closed;
        boost::system::error_code ignored;
        socket_.close(ignored);
        if (!refused_) shared_.release(key_);
        loop_.remove(this);  // the caller holds a reference: this object outlives the call
    }

    std::size_t index = 0;  // position in the loop's list

private:
    // Feeds the buffered bytes to the parser until a request is complete, the bytes run out or the
    // input is bad. With an empty buffer it just starts a read, so it also serves to wait for the
    // next request. Bytes after the end of a request are not consumed; they stay in `buffer_` for
    // the request that follows.
    void parse() {
        for (;;) {
            if (!parser_) {
                parser_.emplace();
                parser_->header_limit(std::uint32_t(shared_.limits.max_header_bytes));
                parser_->body_limit(shared_.limits.max_body_bytes);
                // Without this the parser stops at the end of the header and leaves a body that is
                // already buffered for another call.
                parser_->eager(true);
            }
            if (buffer_.size() == 0) return read_more();
            boost::beast::error_code ec;
            const std::size_t used = parser_->put(buffer_.data(), ec);
            buffer_.consume(used);
            if (ec == http::error::need_more) return read_more();
            if (ec) return refuse(ec);
            if (parser_->is_done()) return dispatch();
            // The parser took nothing and reported nothing, so trying again with the same bytes
            // would loop forever; more input is needed first.
            if (used == 0) return read_more();
        }
    }

    // At most one read is pending, and none while a request is handled or its reply written. A
    // peer that disconnects meanwhile is noticed only when the write fails, at the next read or at
    // the deadline.
    void read_more() {
        // prepare() throws if asked to grow the buffer beyond its maximum, so the read is cut to
        // what is left. With a maximum of 13312 bytes and 13000 held, the read is for 312.
        const std::size_t room = std::min(read_chunk, buffer_.max_size() - buffer_.size());
        if (room == 0) return refuse(http::error::header_limit);
        socket_.async_read_some(buffer_.prepare(room), [self = shared_from_this()](auto ec, std::size_t n) {
            self->on_read(ec, n);
        });
    }

    void on_read(const boost::system::error_code& ec, std::size_t n) {
        if (state_ == State::Closed) return;
        // The end of the stream arrives here as an error too, so this is also the normal end of an
        // idle or draining connection.
        if (ec) return close();
        buffer_.commit(n);
        if (state_ == State::Draining) {
            buffer_.consume(buffer_.size());
            return drain();
        }
        // Only the step out of Idle sets the deadline. Later reads of the same request leave it
        // alone, so a request sent a few bytes at a time does not gain time with each piece.
        if (state_ == State::Idle) {
            // The first byte of the next request: its whole-request deadline starts now.
            state_ = State::Reading;
            deadline_ = SteadyClock::now() + shared_.limits.request_deadline;
        }
        parse();
    }

    // Answers input that never became a request, without calling the handler. The connection
    // cannot be kept: after a parse error there is no telling where the next request would begin.
    void refuse(const boost::beast::error_code& ec) {
        HttpReply reply;
        if (ec == http::error::header_limit) {
            reply.status = 431;
            reply.body = "bad request: the request header is too large";
        } else if (ec == http::error::body_limit) {
            reply.status = 413;
            reply.body = "bad request: the request body is too large";
        } else {
            reply.status = 400;
            reply.body = "bad request: malformed HTTP";
        }
        parser_.reset();
        keep_alive_ = false;
        // The flag may be left from an earlier HEAD request on this connection and would suppress
        // the body of the error reply.
        head_request_ = false;
        method_.clear();
        target_.clear();
        state_ = State::Handling;
        started_ = SteadyClock::now();
        write(std::move(reply));
    }

    void dispatch() {
        auto& message = parser_->get();
        state_ = State::Handling;
        started_ = SteadyClock::now();
        deadline_ = started_ + shared_.limits.handling_deadline;
        ++served_;
        // served_ already counts this request: with a limit of 100, the 100th sees 100 < 100 fail,
        // so its reply is the last on this connection.
        keep_alive_ = message.keep_alive() && !loop_.stopping && served_ < shared_.limits.max_requests_per_connection;
        // The version is major times ten plus minor, so 10 is HTTP/1.0 and 11 is HTTP/1.1. write()
        // needs this because a 1.0 client expects to be told when the connection stays open.
        http10_ = message.version() < 11;
        head_request_ = message.method() == http::verb::head;
        // Copied into members because `message` lives in the parser, which is reset below, while
        // the observer needs these texts after the reply is written.
        method_.assign(view(message.method_string()));
        target_.assign(view(message.target()));
        if (auto it = message.find("X-Forwarded-For"); it != message.end())
            forwarded_.assign(view(it->value()));
        else
            forwarded_.clear();
        parser_.reset();
        // Raised before the handler runs, so the Responder carries this request's number and those
        // given out earlier no longer match.
        ++sequence_;
        in_handler_ = true;
        shared_.handler(HttpRequest{method_, target_, peer_, forwarded_}, Responder(shared_from_this(), sequence_));
        in_handler_ = false;
        if (early_reply_) {
            HttpReply reply = std::move(*early_reply_);
            early_reply_.reset();
            write(std::move(reply));
        }
    }

    // Builds the header and starts sending it with the body. `head_` and `reply_` are members
    // because async_write only refers to their bytes: neither may change until on_written() runs.
    void write(HttpReply reply) {
        if (state_ == State::Closed) return;
        state_ = State::Writing;
        deadline_ = SteadyClock::now() + shared_.limits.request_deadline;
        // The stop may have begun while the handler was working, after dispatch() decided on
        // keep-alive.
        if (loop_.stopping) keep_alive_ = false;
        reply_ = std::move(reply);
        // Taken after the reply has been moved into `reply_`, since the reference points into it
        // or to the shared body it keeps alive.
        const std::string& body = reply_.payload();
        head_.clear();
        head_ += "HTTP/1.1 ";
        head_ += std::to_string(reply_.status);
        head_ += ' ';
        head_ += view(http::obsolete_reason(http::int_to_status(unsigned(reply_.status))));
        head_ += "\r\nContent-Type: ";
        head_ += reply_.content_type;
        head_ += "\r\nContent-Length: ";
        // A HEAD reply announces the length its body would have, though the buffers below leave
        // the body out.
        head_ += std::to_string(body.size());
        head_ += "\r\n";
        if (!keep_alive_)
            head_ += "Connection: close\r\n";
        else if (http10_)
            head_ += "Connection: keep-alive\r\n";
        for (const auto& [name, value] : reply_.headers) {
            head_ += name;
            head_ += ": ";
            head_ += value;
            head_ += "\r\n";
        }
        head_ += "\r\n";
        std::array<asio::const_buffer, 2> buffers{asio::buffer(head_),
                                                   head_request_ ? asio::const_buffer() : asio::buffer(body)};
        asio::async_write(socket_, buffers, [self = shared_from_this()](auto ec, std::size_t) { self->on_written(ec); });
    }

    void on_written(const boost::system::error_code& ec) {
        if (state_ == State::Closed) return;
        // Runs before `reply_` is cleared, and also when the write failed. A connection closed
        // during the write, by its deadline for instance, has returned above and is not observed.
        if (shared_.observer) {
            const std::chrono::duration<double, std::micro> spent = SteadyClock::now() - started_;
            shared_.observer(HttpRequest{method_, target_, peer_, forwarded_}, reply_, spent.count());
        }
        // Lets go of the body now, so an idle connection does not keep a large or shared one in
        // memory.
        reply_ = HttpReply{};
        if (ec) return close();
        if (!keep_alive_) {
            // Our side is done; read what the peer still sends until it closes, so that closing
            // with unread bytes does not reset the connection before the reply is read.
            boost::system::error_code ignored;
            socket_.shutdown(tcp::socket::shutdown_send, ignored);
            state_ = State::Draining;
            deadline_ = SteadyClock::now() + drain_time;
            // Makes room for drain(), which asks for a whole read_chunk each time; on_read()
            // empties the buffer again before each further round.
            buffer_.consume(buffer_.size());
            return drain();
        }
        // Bytes left over from the last read are the start of the next request, and no new read
        // would announce them, so its deadline must start here.
        if (buffer_.size() > 0) {
            state_ = State::Reading;  // a pipelined request is already here
            deadline_ = SteadyClock::now() + shared_.limits.request_deadline;
        } else {
            state_ = State::Idle;
            deadline_ = SteadyClock::now() + shared_.limits.idle_timeout;
        }
        parse();
    }

    void drain() {
        socket_.async_read_some(buffer_.prepare(read_chunk), [self = shared_from_this()](auto ec, std::size_t n) {
            self->on_read(ec, n);
        });
    }

    Shared& shared_;
    Loop& loop_;
    tcp::socket socket_;
    std::string key_, peer_;
    boost::beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    State state_ = State::Reading;
    // The initial value lies in the past for a running clock, so a sweep would close the
    // connection at once. admit() adds and starts it within one posted function, which leaves no
    // room for a sweep in between.
    SteadyClock::time_point deadline_{};
    SteadyClock::time_point started_{};
    std::uint64_t sequence_ = 0;
    int served_ = 0;
    bool keep_alive_ = true;
    bool http10_ = false;
    bool head_request_ = false;
    bool in_handler_ = false;
    bool refused_ = false;
    std::optional<HttpReply> early_reply_;
    std::string method_, target_, forwarded_, head_;
    HttpReply reply_;
};

void Loop::add(const std::shared_ptr<Connection>& c) {
    c->index = connections.size();
    connections.push_back(c);
}

// Removes in constant time by moving the last connection into the gap. From [A, B, C], removing A
// gives [C, B], and C's index becomes 0. The check against `c` makes a call for a connection no
// longer listed do nothing.
void Loop::remove(Connection* c) {
    const std::size_t i = c->index;
    if (i >= connections.size() || connections[i].get() != c) return;
    std::shared_ptr<Connection> keep = std::move(connections[i]);  // released when this returns
    if (i + 1 != connections.size()) {
        connections[i] = std::move(connections.back());
        connections[i]->index = i;
    }
    connections.pop_back();
    asio::post(io, [keep = std::move(keep)] {});  // let go of it outside any of its own calls
}

void Loop::sweep_now() {
    const auto now = SteadyClock::now();
    // Goes backwards because check_deadline() may remove the element at `i`, whose place is then
    // taken by the last one, which this pass has already checked. Going forwards would skip that
    // one until the next sweep.
    for (std::size_t i = connections.size(); i-- > 0;) {
        if (i >= connections.size()) continue;
        const std::shared_ptr<Connection> c = connections[i];
        c->check_deadline(now);
    }
}

void Loop::schedule_sweep() {
    sweep.expires_after(sweep_interval);
    sweep.async_wait([this](const boost::system::error_code& ec) {
        // A cancelled wait ends here without scheduling another, which is how close_all() ends the
        // sweeping.
        if (ec) return;
        sweep_now();
        schedule_sweep();
    });
}

// `stopping` is set first so that replies written from now on close their connections and admit()
// closes newcomers. The list is walked backwards for the same reason as in sweep_now().
void Loop::begin_stop() {
    stopping = true;
    for (std::size_t i = connections.size(); i-- > 0;) {
        if (i >= connections.size()) continue;
        const std::shared_ptr<Connection> c = connections[i];
        c->begin_stop();
    }
}

void Loop::close_all() {
    // Ends because close() takes the connection out of the list, so each round shortens it by one.
    while (!connections.empty()) {
        const std::shared_ptr<Connection> c = connections.back();
        c->close();
    }
    boost::system::error_code ignored;
    sweep.cancel(ignored);
}

// Set only while a thread is inside its loop's run(); elsewhere it is null, and
// run_after_ready_events() answers false.
thread_local Loop* current_loop = nullptr;

}  // namespace http_detail

// Queues `fn` behind the work already waiting on the calling loop; post() never runs it inside
// this call. On false `fn` has not been queued, and the caller must do the work some other way.
// The signature fits ChatStore::Defer.
bool run_after_ready_events(std::function<void()> fn) {
    http_detail::Loop* loop = http_detail::current_loop;
    if (loop == nullptr) return false;
    asio::post(loop->io, std::move(fn));
    return true;
}

// May be called from any thread. On the connection's own loop the reply is taken directly; from
// elsewhere it travels through the loop's queue, because connection state belongs to that thread.
void Responder::operator()(HttpReply reply) const {
    if (!connection_) return;
    if (connection_->on_own_thread())
        connection_->on_reply(sequence_, std::move(reply));
    else
        connection_->post_reply(sequence_, std::move(reply));
}

// The order of the members matters. `accept_retry` is built on the first loop, so `loops` must
// come before it; in destruction the acceptor and timer go before the loops they use, and `shared`
// goes last because connections refer to it.
struct HttpServer::Impl {
    http_detail::Shared shared;
    std::vector<std::unique_ptr<http_detail::Loop>> loops;
    std::optional<tcp::acceptor> acceptor;
    asio::steady_timer accept_retry;
    std::vector<std::thread> threads;
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards;
    std::size_t next_loop = 0;
    bool started = false;
    bool stopped = false;

    explicit Impl(HttpLimits limits, Handler handler, Observer observer)
        : shared(limits, std::move(handler), std::move(observer)),
          loops(make_loops(limits.threads)),
          accept_retry(loops[0]->io) {}

    static std::vector<std::unique_ptr<http_detail::Loop>> make_loops(int count) {
        std::vector<std::unique_ptr<http_detail::Loop>> loops;
        // A count of zero or less still gives one loop, which the acceptor and the retry timer
        // rely on.
        for (int i = 0; i < std::max(1, count); ++i) loops.push_back(std::make_unique<http_detail::Loop>());
        return loops;
    }

    // Keeps one accept pending at a time and hands the sockets to the loops in turn: with three
    // loops, 0, 1, 2, 0. The new socket belongs to the target loop, but the completion runs on the
    // first loop, where the acceptor lives, so `next_loop` needs no lock.
    void accept() {
        auto& target = *loops[next_loop];
        next_loop = (next_loop + 1) % loops.size();
        acceptor->async_accept(target.io, [this, &target](const boost::system::error_code& ec, tcp::socket socket) {
            if (ec == asio::error::operation_aborted || !acceptor->is_open()) return;
            if (ec) {
                // Out of descriptors, most likely: wait a little rather than spin.
                accept_retry.expires_after(std::chrono::milliseconds(50));
                accept_retry.async_wait([this](const boost::system::error_code& e) {
                    if (!e && acceptor->is_open()) accept();
                });
                return;
            }
            admit(target, std::move(socket));
            accept();
        });
    }

    void admit(http_detail::Loop& target, tcp::socket socket) {
        boost::system::error_code ec;
        const auto remote = socket.remote_endpoint(ec);
        // The peer has already gone. Nothing has been counted yet, so dropping the socket is
        // enough.
        if (ec) return;
        std::string key = address_key(remote.address());
        // fetch_add returns the count before this connection: with a cap of 100, the 100th sees 99
        // and is let in, the 101st sees 100 and is over.
        bool over = shared.open.fetch_add(1) >= shared.limits.max_connections;
        {
            std::lock_guard lock(shared.addresses_mutex);
            int& count = shared.per_address[key];
            if (!over && count >= shared.limits.max_per_address) over = true;
            // Counted even when over, so that release() below can undo both counts in the same way
            // for either cap.
            ++count;
        }
        if (over) shared.release(key);  // not counted: it only hears the refusal
        asio::post(target.io, [this, &target, socket = std::move(socket), key = std::move(key),
                               peer = remote.address().to_string(), over]() mutable {
            auto c = std::make_shared<http_detail::Connection>(shared, target, std::move(socket), std::move(key),
                                                               std::move(peer), over);
            target.add(c);
            // begin_stop() may have walked the list before this function ran; without the check
            // this connection would miss it and be started on a stopping loop.
            if (target.stopping)
                c->close();
            else
                c->start();
        });
    }
};

HttpServer::HttpServer(HttpLimits limits, Handler handler, Observer observer)
    : impl_(std::make_unique<Impl>(limits, std::move(handler), std::move(observer))) {}

HttpServer::~HttpServer() { stop(); }

// Opens the port and starts listening, so the system can queue connections before start() accepts
// them. On failure the acceptor is dropped, port() answers 0 and start() does nothing.
bool HttpServer::bind(const std::string& address, int port, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        impl_->acceptor.reset();
        return false;
    };
    boost::system::error_code ec;
    const auto ip = asio::ip::make_address(address, ec);
    if (ec) return fail("not an IP address: " + address);
    const tcp::endpoint endpoint(ip, std::uint16_t(port));
    auto& acceptor = impl_->acceptor.emplace(impl_->loops[0]->io);
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);  // quick restarts; not SO_REUSEPORT
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) return fail(ec.message());
    return true;
}

// Asks the socket rather than repeating what bind() was given, so after binding to port 0 it gives
// the port the system chose.
int HttpServer::port() const {
    if (!impl_->acceptor || !impl_->acceptor->is_open()) return 0;
    boost::system::error_code ec;
    const auto endpoint = impl_->acceptor->local_endpoint(ec);
    return ec ? 0 : endpoint.port();
}

// Works once, and only after a successful bind(). The first sweeps and the first accept are set up
// before any thread exists, so they cannot race with the loops.
void HttpServer::start() {
    if (impl_->started || !impl_->acceptor) return;
    impl_->started = true;
    for (auto& loop : impl_->loops) {
        // Keeps run() from returning when a loop has nothing to do; stop() gives the guards up.
        impl_->guards.push_back(asio::make_work_guard(loop->io));
        loop->schedule_sweep();
    }
    impl_->accept();
    for (auto& loop : impl_->loops)
        impl_->threads.emplace_back([l = loop.get(), n = impl_->threads.size()] {
            name_this_thread(("qv-loop-" + std::to_string(n)).c_str());
            http_detail::current_loop = l;
            l->io.run();
            http_detail::current_loop = nullptr;
        });
}

// Stops accepting, lets requests in progress finish within the grace period, closes what remains
// and joins the threads. It must not be called from a loop's thread, which would then wait for
// itself. A stopped server cannot be started again, since `started` stays set.
void HttpServer::stop() {
    if (!impl_->started || impl_->stopped) return;
    impl_->stopped = true;
    // The acceptor and its retry timer are used on the first loop's thread, so they are closed
    // there rather than from this one.
    asio::post(impl_->loops[0]->io, [this] {
        boost::system::error_code ignored;
        impl_->acceptor->close(ignored);
        impl_->accept_retry.cancel(ignored);
    });
    for (auto& loop : impl_->loops) asio::post(loop->io, [l = loop.get()] { l->begin_stop(); });
    const auto give_up = SteadyClock::now() + impl_->shared.limits.shutdown_grace;
    // Refused connections are not in this count, so the wait does not cover them; close_all() ends
    // those still draining.
    while (impl_->shared.open.load() > 0 && SteadyClock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    for (auto& loop : impl_->loops) asio::post(loop->io, [l = loop.get()] { l->close_all(); });
    impl_->guards.clear();
    // Posted after close_all(), and each loop runs its queue in order, so the connections are
    // closed before the loop stops.
    for (auto& loop : impl_->loops) asio::post(loop->io, [l = loop.get()] { l->io.stop(); });
    for (auto& t : impl_->threads) t.join();
    impl_->threads.clear();
}

int HttpServer::open_connections() const { return impl_->shared.open.load(); }

}  // namespace qv
