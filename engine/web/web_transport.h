// How web GET requests travel: libcurl on a worker thread (CurlTransport) or canned replies (FakeTransport).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

struct WebRequest {
  uint64_t id = 0;
  std::string url;
  double connectTimeout = 10.0;  // seconds; 0: the transport's default
  double totalTimeout = 30.0;    // seconds for the whole request; 0: no limit
  size_t maxReplyBytes = 4u << 20;
};

struct WebResponse {
  uint64_t id = 0;
  int status = 0;     // the HTTP status; 0 when no reply came (connect error, time-out, reply too large)
  std::string text;   // the reply body
  std::string error;  // what went wrong in transport, empty when a reply came
  bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

class WebTransport {
 public:
  virtual ~WebTransport() = default;
  virtual std::string name() const = 0;
  // Starts a request. `now` is the engine's real clock, which a fake transport times its replies by.
  virtual void send(WebRequest request, double now) = 0;
  // Appends the responses completed since the last call, in the order they completed. Game thread only.
  virtual void collect(double now, std::vector<WebResponse>& out) = 0;
  // True when replies come in real time (a network), false when they fall due on the engine's clock.
  virtual bool realTime() const { return false; }
  // Blocks until a response is ready to collect or `seconds` of real time have passed; true when one is ready.
  // Transports on the engine's clock answer false at once: waiting in real time cannot bring their replies.
  virtual bool waitForResponse(double /*seconds*/) { return false; }
};

}  // namespace qv
