// Plain TCP connections to a server on loopback, for tests that need to misbehave: trickle a
// header, stay idle, pipeline, or come from another loopback address.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace qv::test {

class RawConnection {
public:
    // Connects to 127.0.0.1:`port`, from `source` (any address of 127.0.0.0/8) when given.
    explicit RawConnection(int port, const std::string& source = "");
    ~RawConnection();
    RawConnection(RawConnection&& other) noexcept;
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return fd_ >= 0; }
    // False when the peer has closed (or reset) the connection.
    bool send(const std::string& bytes);
    // What arrives within `wait`, until `enough` bytes or the peer closes.
    std::string receive(std::chrono::milliseconds wait, std::size_t enough = 1 << 20);
    // Reads until the peer closes or `wait` passes; true when it closed.
    bool closed_within(std::chrono::milliseconds wait);

private:
    int fd_ = -1;
};

// "GET target HTTP/1.1" with a Host header, kept alive unless `close`.
std::string get_request(const std::string& target, bool close = false);

struct RawReply {
    int status = 0;
    std::string head, body;
};
// The HTTP replies in `bytes`, in order, split by their Content-Length.
std::vector<RawReply> split_replies(const std::string& bytes);

}  // namespace qv::test
