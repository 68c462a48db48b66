// Many misbehaving and game-like clients against a server on loopback, with a probe that measures
// how fast a fresh client's poll is answered meanwhile.
//
//   load_clients --port P --target /apis/...poll... [--slow N] [--idle N] [--game N] [--seconds S]
//                [--warmup S] [--sources K] [--slow-interval-ms MS] [--game-interval-ms MS]
//
// slow: connections that send one header byte every interval and never finish (reopened when cut);
// idle: connections that made one request and then stay silent (reopened when closed);
// game: kept connections that poll every interval, from a random phase, like the game's chat.
// Connections come from 127.0.0.2 onwards (K addresses), as from many players. Prints one line of
// key=value figures; latencies in milliseconds.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <queue>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The run lasts warmup plus seconds, and only the seconds after the warm-up are measured. main
// clamps sources to 1..250.
struct Options {
    int port = 0;
    std::string target;
    int slow = 0, idle = 0, game = 0;
    double seconds = 10, warmup = 3;
    int sources = 200;
    int slow_interval_ms = 1500, game_interval_ms = 8000;
};

enum class Kind { Slow, Idle, Game };

// One client slot, which outlives its sockets: open() puts a new socket into the same slot and
// keeps the kind. An fd of -1 means the slot has no socket. Only Game slots use waiting, for a
// poll that is asked but not yet answered.
struct Conn {
    Kind kind = Kind::Idle;
    int fd = -1;
    int source = 0;
    bool connected = false, waiting = false;
    std::string in;
    std::size_t sent = 0;  // slow: header bytes sent
    Clock::time_point asked{};
    // Goes up by one at every open(). A timed step queued under an older number belongs to a
    // socket that is gone and is dropped.
    unsigned generation = 0;
};

// A timed step for one slot. It is compared by time alone, and with std::greater the priority
// queue keeps the earliest on top.
struct Due {
    Clock::time_point when;
    std::size_t index;
    unsigned generation;
    bool operator>(const Due& o) const { return when > o.when; }
};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

// Returns a descriptor the caller must close, or -1. A non-blocking socket may still be connecting
// on return. A negative source skips the bind and leaves the local address to the kernel.
int open_socket(int port, int source, bool nonblocking) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (nonblocking ? SOCK_NONBLOCK : 0), 0);
    if (fd < 0) return -1;
    int yes = 1;
    // Without this, Nagle's algorithm could hold back the small writes, such as the slow clients'
    // single bytes.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    if (source >= 0) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl((127u << 24) | unsigned(2 + source));
        ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(std::uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // EINPROGRESS is the normal answer of a non-blocking connect, and the outcome comes later
    // through EPOLLOUT and SO_ERROR.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 && errno != EINPROGRESS) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whole replies at the front of `in`; removes them and returns how many.
int take_replies(std::string& in) {
    int count = 0;
    for (;;) {
        const auto end = in.find("\r\n\r\n");
        // An unfinished head stays in the buffer, so the caller can append more bytes and call
        // again.
        if (end == std::string::npos) return count;
        std::size_t length = 0;
        // The match must lie before the blank line, so the same text inside a body is not taken
        // for a header. Without the header the body counts as empty.
        if (const auto l = in.find("Content-Length: "); l != std::string::npos && l < end)
            length = std::strtoul(in.c_str() + l + 16, nullptr, 10);
        // With the blank line at offset 80 and a length of 20, the reply needs 80 + 4 + 20 = 104
        // bytes. Fewer leave it in place for the next read.
        if (in.size() < end + 4 + length) return count;
        in.erase(0, end + 4 + length);
        ++count;
    }
}

// A fresh connection, one request, the whole reply: the time it took, or a negative number.
double probe_once(const Options& o, const std::string& request) {
    // The clock starts before the connect, so the figure includes connection setup as well as the
    // reply.
    const auto start = Clock::now();
    const int fd = open_socket(o.port, -1, false);
    if (fd < 0) return -1;
    double result = -1;
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size())) {
        std::string in;
        char buf[65536];
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            // The five seconds bound each wait for data, not the whole probe. A timeout, an error
            // or an early close leaves the result at -1.
            if (::poll(&p, 1, 5000) != 1) break;
            const auto n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            in.append(buf, std::size_t(n));
            if (take_replies(in) > 0) {
                result = ms(Clock::now() - start);
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

}  // namespace

// A second thread sends the probes while this one drives the load from a queue of timed steps and
// epoll, until the prober says it is done. Returns 2 for bad arguments, 1 if a probe failed,
// otherwise 0.
int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--port") o.port = std::atoi(v.c_str());
        else if (k == "--target") o.target = v;
        else if (k == "--slow") o.slow = std::atoi(v.c_str());
        else if (k == "--idle") o.idle = std::atoi(v.c_str());
        else if (k == "--game") o.game = std::atoi(v.c_str());
        else if (k == "--seconds") o.seconds = std::atof(v.c_str());
        else if (k == "--warmup") o.warmup = std::atof(v.c_str());
        else if (k == "--sources") o.sources = std::max(1, std::min(250, std::atoi(v.c_str())));
        else if (k == "--slow-interval-ms") o.slow_interval_ms = std::atoi(v.c_str());
        else if (k == "--game-interval-ms") o.game_interval_ms = std::atoi(v.c_str());
        else {
            std::fprintf(stderr, "load_clients: unknown flag %s\n", k.c_str());
            return 2;
        }
    }
    if (o.port <= 0 || o.target.empty()) {
        std::fprintf(stderr, "load_clients: --port and --target are needed\n");
        return 2;
    }
    const std::string request = "GET " + o.target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // The probe asks for a close because it uses each connection once, while the load's request
    // leaves the connection open for further polls.
    const std::string probe_request = "GET " + o.target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    // Has no closing blank line, so the request head stays unfinished however many bytes follow.
    const std::string slow_header = "GET " + o.target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";

    const auto start = Clock::now();
    const auto measure_from = start + std::chrono::milliseconds(long(o.warmup * 1000));
    const auto until = measure_from + std::chrono::milliseconds(long(o.seconds * 1000));

    std::atomic<bool> done{false};
    // Written by the prober alone and read here only after join(), so neither this nor
    // probe_errors needs a lock.
    std::vector<double> probes;
    int probe_errors = 0;
    std::thread prober([&] {
        std::this_thread::sleep_until(measure_from);
        // Probes run one after another with a 10 ms pause. At 2 ms per probe that is about 83 a
        // second, and slower replies mean fewer samples.
        while (Clock::now() < until) {
            const double t = probe_once(o, probe_request);
            if (t < 0) ++probe_errors; else probes.push_back(t);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Set after the last probe has returned, so the load keeps running for the whole of that
        // probe, even past `until`.
        done = true;
    });

    const int ep = ::epoll_create1(EPOLL_CLOEXEC);
    // Filled completely before the event loop starts. The timed steps and epoll events refer to
    // slots by index.
    std::vector<Conn> conns;
    auto add = [&](Kind kind, int count) {
        for (int i = 0; i < count; ++i) {
            conns.emplace_back();
            conns.back().kind = kind;
        }
    };
    add(Kind::Slow, o.slow);
    add(Kind::Idle, o.idle);
    add(Kind::Game, o.game);
    std::priority_queue<Due, std::vector<Due>, std::greater<>> due;
    // The fixed seed gives the game clients the same phases in each run.
    std::mt19937 random(7);
    std::vector<double> game_latency;
    long reconnects = 0, cut_slow = 0, failed_connects = 0, bad_replies = 0;

    // Gives slot i a new socket, dropping the old one if there is one. The connect is normally
    // still pending on return, and the event loop finishes it.
    auto open = [&](std::size_t i) {
        Conn& c = conns[i];
        if (c.fd >= 0) {
            ::epoll_ctl(ep, EPOLL_CTL_DEL, c.fd, nullptr);
            ::close(c.fd);
            ++reconnects;
        }
        // Raised before anything is queued below, so the retry step carries the new number and
        // steps of the old socket are ignored.
        ++c.generation;
        c.source = int(i % std::size_t(o.sources));
        c.fd = open_socket(o.port, c.source, true);
        c.connected = c.waiting = false;
        c.in.clear();
        c.sent = 0;
        if (c.fd < 0) {
            ++failed_connects;
            // The slot has no socket and so gets no events. This queued step is what tries again.
            due.push({Clock::now() + std::chrono::milliseconds(200), i, c.generation});
            return;
        }
        epoll_event ev{};
        // EPOLLOUT reports the end of the connect, whether it worked or failed.
        ev.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP;
        ev.data.u64 = i;
        ::epoll_ctl(ep, EPOLL_CTL_ADD, c.fd, &ev);
    };
    auto act = [&](std::size_t i) {  // the connection's timed step
        Conn& c = conns[i];
        if (c.kind == Kind::Game && (c.fd < 0 || !c.connected)) {
            // As the game does: connect when it is time to poll, and send at once.
            if (c.fd < 0 || !c.waiting) {
                // open() clears waiting, so asked and waiting are set after it. The poll's latency
                // therefore includes connecting. A connect still pending from an earlier poll is
                // left alone.
                open(i);
                c.asked = Clock::now();
                c.waiting = true;
            }
            due.push({Clock::now() + std::chrono::milliseconds(o.game_interval_ms), i, c.generation});
            return;
        }
        // The first step of a slow or idle slot, or a retry after a failed open, lands here.
        if (c.fd < 0) return open(i);
        if (!c.connected) return;
        if (c.kind == Kind::Slow) {
            // The header comes first, then filler: with a header of S bytes, sent = S picks the
            // first 'x'. The index stops at S + 4095, so the client goes on sending 'x' however
            // long it lives.
            const char b = (slow_header + std::string(4096, 'x'))[std::min<std::size_t>(c.sent, slow_header.size() + 4095)];
            if (::send(c.fd, &b, 1, MSG_NOSIGNAL) != 1) return open(i);
            ++c.sent;
            due.push({Clock::now() + std::chrono::milliseconds(o.slow_interval_ms), i, c.generation});
        } else if (c.kind == Kind::Game) {
            // A poll still unanswered is not doubled. This turn is skipped and the next one is
            // queued as usual.
            if (!c.waiting) {
                c.asked = Clock::now();
                c.waiting = true;
                if (::send(c.fd, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size())) return open(i);
            }
            due.push({Clock::now() + std::chrono::milliseconds(o.game_interval_ms), i, c.generation});
        }
    };

    // Open everything over the first part of the warm-up, not all in one burst.
    const auto ramp = std::chrono::milliseconds(long(o.warmup * 500));
    for (std::size_t i = 0; i < conns.size(); ++i) {
        if (conns[i].kind == Kind::Game) {  // a random phase within the poll interval
            // The phase lies in 0..7999 ms for an interval of 8000, which keeps the polls from
            // arriving together. Generation 0 matches a slot that has not been opened yet.
            due.push(Due{start + std::chrono::milliseconds(random() % unsigned(o.game_interval_ms)), i, 0});
            continue;
        }
        // With a warm-up of 3 s the ramp is 1500 ms, so slot 100 of 300 opens 500 ms after the
        // start.
        const auto when = start + std::chrono::duration_cast<Clock::duration>(
                                      ramp * (double(i) / double(std::max<std::size_t>(1, conns.size()))));
        due.push(Due{when, i, 0});
    }

    std::vector<epoll_event> events(1024);
    char buf[65536];
    while (!done) {
        const auto now = Clock::now();
        while (!due.empty() && due.top().when <= now) {
            const Due d = due.top();
            due.pop();
            if (d.generation != conns[d.index].generation) continue;
            act(d.index);
        }
        // The 2 ms limit lets due steps and the done flag be noticed even when no socket has
        // anything to report.
        const int n = ::epoll_wait(ep, events.data(), int(events.size()), 2);
        for (int k = 0; k < n; ++k) {
            const std::size_t i = events[k].data.u64;
            Conn& c = conns[i];
            if (c.fd < 0) continue;
            if (!c.connected && (events[k].events & EPOLLOUT)) {
                int err = 0;
                socklen_t len = sizeof err;
                // EPOLLOUT also fires for a failed connect. SO_ERROR tells the two apart, with 0
                // meaning connected.
                getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &err, &len);
                if (err != 0) {
                    ++failed_connects;
                    open(i);
                    continue;
                }
                c.connected = true;
                epoll_event ev{};
                // EPOLLOUT is dropped now, because a connected socket is nearly always writable
                // and would make every epoll_wait return at once.
                ev.events = EPOLLIN | EPOLLRDHUP;
                ev.data.u64 = i;
                ::epoll_ctl(ep, EPOLL_CTL_MOD, c.fd, &ev);
                if (c.kind == Kind::Idle) {
                    ::send(c.fd, request.data(), request.size(), MSG_NOSIGNAL);
                } else if (c.kind == Kind::Slow) {
                    // Sends the first header byte, which also queues the next one.
                    act(i);
                } else if (c.waiting) {
                    ::send(c.fd, request.data(), request.size(), MSG_NOSIGNAL);
                }
                // Data that has already arrived is not lost: epoll is level-triggered here and
                // reports it again on the next wait.
                continue;
            }
            if (events[k].events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) {
                const auto got = ::recv(c.fd, buf, sizeof buf, 0);
                if (got <= 0) {
                    if (c.kind == Kind::Slow) ++cut_slow;
                    if (c.kind == Kind::Game) {  // closed between polls: the next poll connects again
                        ::epoll_ctl(ep, EPOLL_CTL_DEL, c.fd, nullptr);
                        ::close(c.fd);
                        // The generation stays as it is, so the poll already queued for this slot
                        // remains valid and reconnects when it comes due.
                        c.fd = -1;
                        c.connected = c.waiting = false;
                        ++reconnects;
                        continue;
                    }
                    open(i);
                    continue;
                }
                c.in.append(buf, std::size_t(got));
                if (c.in.compare(0, 12, "HTTP/1.1 200") != 0 && c.in.size() >= 12) ++bad_replies;
                const int replies = take_replies(c.in);
                if (replies > 0 && c.kind == Kind::Game && c.waiting) {
                    c.waiting = false;
                    // A poll asked during the warm-up is left out, even if its reply comes after
                    // measuring has begun.
                    if (c.asked >= measure_from) game_latency.push_back(ms(Clock::now() - c.asked));
                }
            }
        }
    }
    // After this the prober's results can be read without a race.
    prober.join();
    long open_now = 0;
    for (const auto& c : conns) open_now += c.fd >= 0 && c.connected;
    std::printf("probe_p50=%.3f probe_p99=%.3f probe_max=%.3f probes=%zu probe_errors=%d", percentile(probes, 0.5),
                percentile(probes, 0.99), probes.empty() ? 0.0 : *std::max_element(probes.begin(), probes.end()),
                probes.size(), probe_errors);
    if (o.game > 0)
        std::printf(" game_p50=%.3f game_p99=%.3f game_polls=%zu", percentile(game_latency, 0.5),
                    percentile(game_latency, 0.99), game_latency.size());
    std::printf(" open=%ld reconnects=%ld slow_cut=%ld failed_connects=%ld non_200=%ld\n", open_now, reconnects,
                cut_slow, failed_connects, bad_replies);
    return probe_errors == 0 ? 0 : 1;
}
