// Test fixture for web GET: a headless world with the Web system on a chosen transport, and a behaviour
// whose routine awaits one reply.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/web/fake_transport.h"
#include "engine/web/web.h"
#include "tests/support/test_world.h"

namespace qv::test {

// Awaits one GET in a routine and keeps what came back.
class Fetcher : public Behaviour {
 public:
  std::string url;
  std::optional<std::string> reply;
  uint64_t replyFrame = 0;

  void start() override { startRoutine(fetch()); }

 private:
  Routine fetch() {
    std::string text = co_await engine().system<Web>()->get(url);
    reply = text;
    replyFrame = time().frameCount;
  }
};

struct WebWorld {
  explicit WebWorld(std::unique_ptr<WebTransport> transport = std::make_unique<FakeTransport>(), WebSettings s = {}) {
    WebTransport* t = transport.get();
    fake = dynamic_cast<FakeTransport*>(t);
    web = &w.engine.addSystem(std::make_unique<Web>(w.engine, std::move(transport), s));
    w.load("web", [](Scene&) {});
  }

  Fetcher& fetch(const std::string& url, const std::string& name = "fetcher") {
    GameObject& o = w.engine.scene()->create(name);
    Fetcher& f = o.add<Fetcher>();
    f.url = url;
    return f;
  }

  TestWorld w;
  Web* web = nullptr;
  FakeTransport* fake = nullptr;
};

}  // namespace qv::test
