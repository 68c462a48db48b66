// Canned web replies on the virtual clock, and a record of every requested URL, for tests.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/web/web_transport.h"

namespace qv {

struct FakeReply {
  std::string text;
  int status = 200;
  double delay = 0.0;  // virtual seconds after the request (at the earliest, the next frame)
  std::string error;   // non-empty: the request fails in transport (connect error and the like)
  bool never = false;  // no reply at all; only the total time-out, if any, ends it

  static FakeReply ok(std::string text, double delay = 0.0) { return {std::move(text), 200, delay, {}, false}; }
  static FakeReply httpStatus(int status, std::string text = {}, double delay = 0.0) {
    return {std::move(text), status, delay, {}, false};
  }
  static FakeReply failure(std::string error, double delay = 0.0) { return {{}, 0, delay, std::move(error), false}; }
  static FakeReply hang() { return {{}, 0, 0.0, {}, true}; }
};

class FakeTransport : public WebTransport {
 public:
  using Handler = std::function<std::optional<FakeReply>(const std::string& url)>;

  std::string name() const override { return "fake"; }
  void send(WebRequest request, double now) override;
  void collect(double now, std::vector<WebResponse>& out) override;

  // The reply to exactly this URL, for every request of it from now on.
  void setReply(const std::string& url, FakeReply reply) { replies_[url] = std::move(reply); }
  // Asked for URLs with no exact reply; nothing from it means the default reply.
  void setHandler(Handler h) { handler_ = std::move(h); }
  void setDefaultReply(FakeReply reply) { default_ = std::move(reply); }  // at first: status 404, empty text

  // Every URL requested so far, in order, byte for byte.
  const std::vector<std::string>& requests() const { return requested_; }
  void clearRequests() { requested_.clear(); }
  size_t inFlight() const { return flying_.size(); }

 private:
  struct Flying {
    double due;
    uint64_t order;
    WebResponse response;
    bool never;
  };
  FakeReply replyFor(const std::string& url) const;

  std::map<std::string, FakeReply> replies_;
  Handler handler_;
  FakeReply default_ = FakeReply::httpStatus(404);
  std::vector<std::string> requested_;
  std::vector<Flying> flying_;
  uint64_t order_ = 0;
};

}  // namespace qv
