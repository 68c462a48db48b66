// Blocking sockets with poll() for the waits.
#include "tests/server/raw_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace qv::test {

// Speaks HTTP to a loopback server over a bare socket, so a test decides which bytes go out and
// when. A connection owns one descriptor, and -1 means there is none, as after a failed bind or
// connect; the methods check for that first. receive and closed_within measure against a deadline
// fixed on entry. The bytes of get_request go out through send, and split_replies cuts up what
// receive gathered.
RawConnection::RawConnection(int port, const std::string& source) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    int yes = 1;
    // Small writes leave at once instead of being held back and merged, which matters when a
    // request is trickled.
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    if (!source.empty()) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, source.c_str(), &local.sin_addr);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(std::uint16_t(port));
    inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) ::close(fd_);
}

// The source gives up the descriptor, otherwise both destructors would close it.
RawConnection::RawConnection(RawConnection&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

bool RawConnection::send(const std::string& bytes) {
    if (fd_ < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE that would end the test process.
        const auto n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    // A peer that has closed shows it on the next read: look without waiting.
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) == 1 && (p.revents & (POLLERR | POLLHUP))) return false;
    return true;
}

std::string RawConnection::receive(std::chrono::milliseconds wait, std::size_t enough) {
    std::string got;
    const auto until = std::chrono::steady_clock::now() + wait;
    char chunk[65536];
    // The size is checked between reads, so the result can run past `enough` by part of a chunk.
    while (fd_ >= 0 && got.size() < enough) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, int(left.count())) != 1) break;
        const auto n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        got.append(chunk, std::size_t(n));
    }
    return got;
}

bool RawConnection::closed_within(std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    char chunk[4096];
    while (fd_ >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd p{fd_, POLLIN, 0};
        // A negative timeout would make poll wait forever, so a passed deadline becomes 0.
        if (::poll(&p, 1, int(std::max<long>(0, left.count()))) != 1) return false;
        if (::recv(fd_, chunk, sizeof chunk, 0) <= 0) return true;
    }
    return true;
}

std::string get_request(const std::string& target, bool close) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + (close ? "Connection: close\r\n" : "") + "\r\n";
}

std::vector<RawReply> split_replies(const std::string& bytes) {
    std::vector<RawReply> out;
    std::size_t at = 0;
    while ((at = bytes.find("HTTP/1.1 ", at)) != std::string::npos) {
        const auto end = bytes.find("\r\n\r\n", at);
        if (end == std::string::npos) break;
        RawReply reply;
        // "HTTP/1.1 " is 9 characters long, so the status digits start at offset 9.
        reply.status = std::atoi(bytes.c_str() + at + 9);
        reply.head = bytes.substr(at, end - at);
        std::size_t length = 0;
        if (const auto l = reply.head.find("Content-Length: "); l != std::string::npos)
            length = std::strtoul(reply.head.c_str() + l + 16, nullptr, 10);
        reply.body = bytes.substr(end + 4, length);
        out.push_back(std::move(reply));
        // Jumping over the body keeps a "HTTP/1.1 " inside it from being taken for the next reply.
        at = end + 4 + length;
    }
    return out;
}

}  // namespace qv::test
