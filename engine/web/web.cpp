// The web system: request ids, the pending list, and delivery of replies at the start of a frame.
#include "engine/web/web.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace qv {

Web::Web(Engine& engine, std::unique_ptr<WebTransport> transport, WebSettings settings)
    : engine_(engine), transport_(std::move(transport)), settings_(settings) {}

// The transport goes first, so that no reply can arrive for a list that is gone.
Web::~Web() { transport_.reset(); }

uint64_t Web::send(std::string url) {
  WebRequest r;
  r.id = nextId_++;
  r.url = std::move(url);
  r.connectTimeout = settings_.connectTimeout;
  r.totalTimeout = settings_.totalTimeout;
  r.maxReplyBytes = settings_.maxReplyBytes;
  uint64_t id = r.id;
  transport_->send(std::move(r), engine_.time().realtimeSinceStartup);
  return id;
}

Future<std::string> Web::get(std::string url) {
  Future<std::string> f;
  Pending p;
  p.url = url;
  p.future = f.state();
  p.id = send(std::move(url));
  addPending(std::move(p));
  return f;
}

void Web::get(std::string url, Callback done, GameObject* owner) {
  Pending p;
  p.url = url;
  p.callback = std::move(done);
  p.owner = ObjectRef(owner);
  p.owned = owner != nullptr;
  p.id = send(std::move(url));
  addPending(std::move(p));
}

void Web::addPending(Pending p) {
  // The transport ends the request at its total time-out; a second more lets that failure come in as the
  // request's answer. With no total limit, a frame waits at most a minute.
  double limit = settings_.totalTimeout > 0 ? settings_.totalTimeout + 1.0 : 60.0;
  p.waitUntil = std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(limit));
  pending_.push_back(std::move(p));
}

void Web::beginFrame() {
  arrived_.clear();
  transport_->collect(engine_.time().realtimeSinceStartup, arrived_);
  if (settings_.waitForReplies && transport_->realTime()) awaitInFlight();
  for (WebResponse& r : arrived_) deliver(r);
}

void Web::awaitInFlight() {
  auto answered = [this](const Pending& p) {
    return std::any_of(arrived_.begin(), arrived_.end(), [&](const WebResponse& r) { return r.id == p.id; });
  };
  for (;;) {
    auto now = std::chrono::steady_clock::now();
    auto until = now;
    for (const Pending& p : pending_)
      if (!answered(p)) until = std::max(until, p.waitUntil);
    if (until <= now) return;
    transport_->waitForResponse(std::min(std::chrono::duration<double>(until - now).count(), 0.25));
    transport_->collect(engine_.time().realtimeSinceStartup, arrived_);
  }
}

void Web::deliver(WebResponse& response) {
  auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.id == response.id; });
  if (it == pending_.end()) return;
  Pending p = std::move(*it);
  pending_.erase(it);  // before the callback, which may well send the next request
  if (!response.ok()) {
    engine_.log().line("web GET " + p.url + " failed: " +
                       (response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error));
    response.text.clear();
  }
  if (p.future) {
    p.future->value = response.text;
    p.future->done = true;
  }
  if (p.callback && (!p.owned || p.owner)) p.callback(response);
}

}  // namespace qv
