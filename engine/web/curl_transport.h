// Web GET over libcurl: one multi handle driven by one worker thread, started at the first request.
#pragma once
#include <memory>

#include "engine/web/web_transport.h"

namespace qv {

class CurlTransport : public WebTransport {
 public:
  CurlTransport();
  // Stops the worker at once: requests still in flight are dropped, their connections closed.
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  std::string name() const override { return "curl"; }
  void send(WebRequest request, double now) override;
  void collect(double now, std::vector<WebResponse>& out) override;
  bool realTime() const override { return true; }
  bool waitForResponse(double seconds) override;

  bool workerStarted() const;

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
};

}  // namespace qv
