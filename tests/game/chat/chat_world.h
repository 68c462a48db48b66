// A headless world running the "chatmain" scene: web (fake or real), retained UI and GUI systems, a stand-in
// "intro" scene, and a record of when each request went out on the virtual clock.
#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/gui/gui.h"
#include "engine/platform/headless_platform.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_system.h"
#include "engine/web/fake_transport.h"
#include "engine/web/web.h"
#include "game/chat/chat_library.h"
#include "game/chat/cuerpochat.h"
#include "game/chat/entrachat.h"
#include "game/scenes/chatmain_scene.h"
#include "tests/support/test_world.h"

namespace game::test {

// Marks that the title scene was reached.
class IntroStandIn : public qv::Behaviour {};

struct ChatWorldOptions {
  std::string deviceId = "dev-A";
  std::string language = "Spanish";  // 34
  glm::ivec2 screen{800, 480};       // s = 0.85
  std::string server = "http://chat.test/";
  double epoch = 1700000000.0;       // the wall clock when the world starts
};

struct SentRequest {
  double time;  // engine time (seconds since the app started) of the frame it went out in
  std::string url;
};

class ChatWorld {
 public:
  explicit ChatWorld(ChatWorldOptions o = {}, std::unique_ptr<qv::WebTransport> transport = nullptr)
      : platform(config(dir.path(), o)), store(qv::Store::inMemory()), engine(platform, *store, strict()) {
    engine.log().setConsole(false);
    if (!transport) transport = std::make_unique<qv::FakeTransport>();
    fake = dynamic_cast<qv::FakeTransport*>(transport.get());
    web = &engine.addSystem(std::make_unique<qv::Web>(engine, std::move(transport)));
    ui = &engine.addSystem(std::make_unique<qv::UiSystem>(engine));
    gui = &engine.addSystem(std::make_unique<qv::Gui>(engine));
    engine.settings().set("server", o.server);
    registerChatLibrary(engine);
    engine.registerScene("intro", [](qv::Scene& s) { s.create("Intro").add<IntroStandIn>(); });
    engine.registerScene("chatmain", buildChatmain);
  }

  // Loads the chat scene and runs one frame (the entry panel starts).
  void loadChat() {
    engine.loadSceneNow("chatmain");
    step();
    chat = engine.scene()->findIncludingInactive("Chat")->get<cuerpochat>();
    entra = engine.scene()->find("EntraChat")->get<entrachat>();
  }
  // Types the nick name, presses enter and runs the frame in which the chat controller starts.
  void enter(const std::string& nick) {
    entra->nick.get()->setText(nick);
    entra->BtnEntraChat();
    step();
    started = engine.time().time;  // the frame in which the controller started
  }

  void step(int frames = 1, double dt = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) {
      platform.advance(dt);
      engine.frame(dt);
      stamp();
    }
  }
  void run(double seconds, double dt = 1.0 / 60.0) { step(static_cast<int>(seconds / dt + 0.5), dt); }
  // Seconds of engine time since the chat controller started.
  double sinceStart() const { return engine.time().time - started; }
  // Real transports: frames that do not move the clock, until every reply is in (or 5 s pass).
  void settle() {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (web->pending() > 0 && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      engine.frame(0.0);
    }
  }

  // Requests whose URL contains `part`, in order.
  std::vector<SentRequest> sent(const std::string& part) const {
    std::vector<SentRequest> out;
    for (const auto& r : log)
      if (r.url.find(part) != std::string::npos) out.push_back(r);
    return out;
  }
  bool inIntro() const { return engine.scene() && engine.scene()->name() == "intro"; }

  qv::test::TempDir dir;
  qv::HeadlessPlatform platform;
  std::unique_ptr<qv::Store> store;
  qv::Engine engine;
  qv::Web* web = nullptr;
  qv::FakeTransport* fake = nullptr;
  qv::UiSystem* ui = nullptr;
  qv::Gui* gui = nullptr;
  cuerpochat* chat = nullptr;
  entrachat* entra = nullptr;
  double started = 0.0;
  std::vector<SentRequest> log;

 private:
  static qv::HeadlessConfig config(const std::filesystem::path& dir, const ChatWorldOptions& o) {
    qv::HeadlessConfig c;
    c.dataDir = dir;
    c.deviceId = o.deviceId;
    c.language = o.language;
    c.screen = o.screen;
    c.epoch = o.epoch;
    return c;
  }
  static qv::EngineConfig strict() {
    qv::EngineConfig c;
    c.strictMessages = true;
    return c;
  }
  void stamp() {
    if (!fake) return;
    const auto& all = fake->requests();
    for (size_t i = seen_; i < all.size(); ++i) log.push_back({engine.time().time, all[i]});
    seen_ = all.size();
  }
  size_t seen_ = 0;
};

}  // namespace game::test
