// Web GET for game code: replies reach the main thread between frames, as a routine's awaited text or a callback.
//
//   qv::Routine Chat::Poll() {
//     std::string reply = co_await engine().system<qv::Web>()->get(url);  // empty on any failure
//   }
//
// A failure of any kind (no connection, time-out, an HTTP status outside 2xx, a reply over the size cap) gives
// empty text and one log line: the game treats that as "leave the state unchanged". A routine whose object is
// destroyed while its request is in flight simply never resumes; the reply is dropped when it comes.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/system.h"
#include "engine/web/web_transport.h"

namespace qv {

class Engine;

struct WebSettings {
  double connectTimeout = 10.0;  // seconds
  double totalTimeout = 30.0;    // seconds for a whole request; 0: no limit
  size_t maxReplyBytes = 4u << 20;
  // Headless runs on a virtual clock: each frame first waits, in real time, for the replies to every request
  // in flight on a real transport (each at most its own time-out), so a script against a real server sees the
  // same schedule as against the fake transport: a reply comes in the frame after its request.
  bool waitForReplies = false;
};

class Web : public System {
 public:
  using Callback = std::function<void(const WebResponse&)>;

  Web(Engine& engine, std::unique_ptr<WebTransport> transport, WebSettings settings = {});
  ~Web() override;

  // The reply text, for a routine to co_await.
  Future<std::string> get(std::string url);
  // For code that is not a routine: `done` runs on the main thread when the reply is in (text empty on failure,
  // status and error filled in). With an owner, it is not called once the owner has been destroyed.
  void get(std::string url, Callback done, GameObject* owner = nullptr);

  const WebSettings& settings() const { return settings_; }
  void setSettings(WebSettings s) { settings_ = s; }  // for requests sent from now on
  WebTransport& transport() const { return *transport_; }
  size_t pending() const { return pending_.size(); }

  // Delivers every reply that has come in since the last frame.
  void beginFrame() override;

 private:
  struct Pending {
    uint64_t id = 0;
    std::chrono::steady_clock::time_point waitUntil;  // how long a frame may wait for it (waitForReplies)
    std::string url;
    std::shared_ptr<Future<std::string>::State> future;
    Callback callback;
    ObjectRef owner;
    bool owned = false;
  };
  uint64_t send(std::string url);
  void deliver(WebResponse& response);
  void awaitInFlight();
  void addPending(Pending p);

  Engine& engine_;
  std::unique_ptr<WebTransport> transport_;
  WebSettings settings_;
  std::vector<Pending> pending_;
  std::vector<WebResponse> arrived_;
  uint64_t nextId_ = 1;
};

}  // namespace qv
