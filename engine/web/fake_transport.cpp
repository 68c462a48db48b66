// The fake transport: replies fall due on the clock the engine passes in, time-outs and size caps included.
#include "engine/web/fake_transport.h"

#include <algorithm>

namespace qv {

// Answers requests from prepared replies on a clock supplied by the caller. send() picks the
// reply, applies the request's limits and stores the response with its due time; collect() hands
// over those that have fallen due. An exact URL wins over the handler, and the handler over the
// default.
FakeReply FakeTransport::replyFor(const std::string& url) const {
  if (auto it = replies_.find(url); it != replies_.end()) return it->second;
  if (handler_)
    if (std::optional<FakeReply> r = handler_(url)) return *r;
  return default_;
}

void FakeTransport::send(WebRequest request, double now) {
  requested_.push_back(request.url);
  FakeReply r = replyFor(request.url);
  WebResponse resp{request.id, r.status, r.text, r.error};
  double delay = std::max(r.delay, 0.0);
  bool never = r.never;
  // Honour the request's limits the way the real transport does.
  if (request.totalTimeout > 0 && (never || delay > request.totalTimeout)) {
    delay = request.totalTimeout;
    never = false;
    resp = {request.id, 0, {}, "timed out after " + std::to_string(request.totalTimeout) + " s"};
  } else if (resp.text.size() > request.maxReplyBytes) {
    resp = {request.id, 0, {}, "reply larger than " + std::to_string(request.maxReplyBytes) + " bytes"};
  }
  flying_.push_back({now + delay, order_++, std::move(resp), never});
}

void FakeTransport::collect(double now, std::vector<WebResponse>& out) {
  auto due = [now](const Flying& f) { return !f.never && f.due <= now + 1e-9; };
  std::vector<Flying> ready;
  for (Flying& f : flying_)
    if (due(f)) ready.push_back(std::move(f));
  // Moving out the response leaves `due` and `never` intact, so the same test finds the same
  // entries.
  std::erase_if(flying_, [&](const Flying& f) { return due(f); });
  // Sorted by due time rather than sending order; `order` settles ties, as std::sort does not keep
  // equal entries in place.
  std::sort(ready.begin(), ready.end(),
            [](const Flying& a, const Flying& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (Flying& f : ready) out.push_back(std::move(f.response));
}

}  // namespace qv
