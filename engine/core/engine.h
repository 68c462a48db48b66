// The engine: clocks, input, randomness, log, store, systems, the scene list and the frame loop.
//
// One frame, in this order, after the clocks advance (docs/architecture.md explains each step, by these numbers):
//   1. sample input (platform), pause/resume/quit events, systems' beginFrame, then the work posted to the
//      main thread before the frame began (mainThread(): advert callbacks and the like), in posting order
//   2. start steps of behaviours added since the last frame
//   3. fixed steps: fixedUpdate of every behaviour, then the systems' fixedStep (physics, contacts, triggers)
//   4. update of every behaviour
//   5. routines whose wait is over, then due delayed calls
//   6. systems' animate (state machines, clips, animation events)
//   7. lateUpdate of every behaviour
//   8. GUI passes: systems' gui (the immediate-mode GUI system runs every behaviour's onGui once per pass)
//   9. routines waiting for the end of the frame, then systems' endOfFrame (drawing, screen capture)
//  10. deferred destroys that are due
//  11. a requested scene load
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/platform.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/core/services.h"
#include "engine/core/settings.h"
#include "engine/core/system.h"
#include "engine/core/time.h"
#include "engine/store/store.h"

namespace qv {

using SceneBuilder = std::function<void(Scene&)>;

struct EngineConfig {
  uint32_t seed = 5489u;
  // Strict (test) mode: a message with the wrong argument type, a required message nobody answers, a load of a
  // scene not in the list, a scene builder's missing object and a routine ended by an error throw instead of
  // being logged and skipped.
  bool strictMessages = false;
  float maxDeltaTime = 0.1f;    // a long stall is not replayed as one huge step
  int maxFixedStepsPerFrame = 8;
};

class Engine {
 public:
  Engine(Platform& platform, Store& store, EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Platform& platform() const { return platform_; }
  Store& store() const { return store_; }
  Log& log() { return log_; }
  const Time& time() const { return time_; }
  void setTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
  void setFixedDeltaTime(float dt) { if (dt > 0) time_.fixedDeltaTime = dt; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  Scheduler& scheduler() { return scheduler_; }
  // Work posted from any thread, run by the frame loop on the main thread (step 1 above); dropped unrun when
  // the engine goes away, so whoever posts from a thread of its own stops that thread before the engine ends.
  MainThreadQueue& mainThread() { return mainThread_; }
  Settings& settings() { return settings_; }
  const Settings& settings() const { return settings_; }
  const EngineConfig& config() const { return config_; }

  // Services: one shared object per type, made on first use (see services.h). Never walked by the frame loop,
  // so a service may be asked for anywhere, inside a system's hook too.
  template <class T>
  T& service() {
    return services_.get<T>(*this);
  }
  template <class T>
  T* findService() const {
    return services_.find<T>();
  }
  // Makes a service from arguments of its own (a library with a given folder); an existing one is kept.
  template <class T, class... Args>
  T& emplaceService(Args&&... args) {
    return services_.emplace<T>(std::forward<Args>(args)...);
  }

  // Systems, run in the order they were added.
  template <class T>
  T& addSystem(std::unique_ptr<T> s) {
    T& ref = *s;
    systems_.push_back(std::move(s));
    return ref;
  }
  template <class T>
  T* system() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // The ordered scene list.
  void registerScene(std::string name, SceneBuilder builder);  // a name registered twice throws
  std::vector<std::string> sceneNames() const;
  int sceneIndex(std::string_view name) const;  // -1 when not in the list
  // Requests a load at the end of this frame; a later request in the same frame wins. Unknown: false and a log
  // line (throws in strict mode).
  bool loadScene(std::string_view name);
  bool loadScene(int index);
  // Loads at once (start-up, tests, the automation's "load"). Unknown: false and a log line, in every mode.
  // Must not be called from inside a frame.
  bool loadSceneNow(std::string_view name);
  Scene* scene() const { return current_.get(); }
  Scene& keptScene() { return *kept_; }
  // Keeps an object (with its children) across scene loads.
  void keep(GameObject& obj);

  // An active object by name in the current scene, then among the kept ones.
  GameObject* find(std::string_view name) const;
  GameObject* findWithTag(std::string_view tag) const;

  // One frame that lasted `realDelta` real seconds.
  void frame(double realDelta);
  // Frames driven by the platform's clock until quit is requested, or until `stop` says so (then it quits).
  void run(const std::function<bool()>& stop = {});

  // The app lost or regained the foreground: behaviours hear onApplicationPause, the store saves on pause.
  void pause();
  void resume();
  bool paused() const { return paused_; }
  // The app keeps running while in the background: a window that loses the focus or is minimised goes on
  // running frames instead of pausing (the platform stops reporting those as a pause). The system suspending
  // the app, or pause(), still pauses it. Off at start.
  void setRunInBackground(bool on);
  bool runInBackground() const { return runInBackground_; }
  // Ends the run: behaviours hear onApplicationQuit, the store saves, the platform is told.
  void quit();
  bool quitRequested() const { return quitRequested_; }

  // Every started behaviour enabled on an active object, current scene first, then kept objects.
  // Systems use it to call their own hooks (the GUI system runs onGui for each of its passes).
  void forEachRunningBehaviour(const std::function<void(Behaviour&)>& f);

  // Message delivery that reports wrong argument types (used by GameObject::send).
  void messageTypeMismatch(const GameObject& obj, std::string_view message, ArgKind expected, ArgKind got);
  // A required message that nobody answered.
  void messageUnanswered(const GameObject& obj, std::string_view message);
  // A name that does not resolve (a scene, an object, a receiver): logged, and thrown in strict mode.
  void strictFailure(const std::string& line);
  uint64_t nextObjectId() { return nextObjectId_++; }
  bool inFrame() const { return inFrame_; }

 private:
  void advanceClocks(double realDelta);
  void tellPause(bool paused);
  void doLoad(int index);
  template <class F>
  void forEachBehaviour(F&& f, uint8_t skipMask = 0);
  template <class F>
  void forEachSystem(F&& f);

  Platform& platform_;
  Store& store_;
  EngineConfig config_;
  Log log_;
  Time time_;
  Random random_;
  Input input_;
  Scheduler scheduler_;
  Settings settings_;
  MainThreadQueue mainThread_;
  Services services_;  // before the systems: they go first, and may hold on to a service until then
  std::vector<std::unique_ptr<System>> systems_;
  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };
  std::vector<SceneEntry> sceneList_;
  std::unique_ptr<Scene> kept_;
  std::unique_ptr<Scene> current_;
  int requestedLoad_ = -1;
  double fixedAccumulator_ = 0.0;
  bool paused_ = false;
  bool runInBackground_ = false;
  bool quitRequested_ = false;
  bool inFrame_ = false;
  uint64_t nextObjectId_ = 1;
};

}  // namespace qv
