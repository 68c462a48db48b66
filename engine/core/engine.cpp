// The engine and its frame loop. The order of the frame is documented in engine.h and docs/architecture.md.
#include "engine/core/engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/store/store.h"

namespace qv {

// Owns the current scene, the kept scene that outlives loads, the systems and the clocks, and
// advances them together one frame at a time. Behaviours of the current scene run before those of
// the kept one, and systems take their turn at fixed points between them. Loads and destroys asked
// for during a frame are held until its end, when no walk over objects is in progress. Pausing and
// quitting tell the behaviours first and then save the store.
Engine::Engine(Platform& platform, Store& store, EngineConfig config)
    : platform_(platform), store_(store), config_(config), random_(config.seed), scheduler_(time_, log_) {
  scheduler_.setRethrowErrors(config.strictMessages);
  kept_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
  kept_->running_ = true;
}

Engine::~Engine() {
  // Queued work is dropped first, before the scenes and systems it might use are gone.
  mainThread_.clear();
  if (current_) {
    forEachSystem([&](System& s) { s.sceneUnloading(*current_); });
    current_->destroyAll();
    current_.reset();
  }
  kept_->destroyAll();
  kept_.reset();
  // Systems outlive both scenes because components being detached may still call them; the store
  // is saved last, so values written by onDestroy are included.
  systems_.clear();
  store_.save();
}

template <class F>
void Engine::forEachSystem(F&& f) {
  // By index, over the systems there when the walk began: a hook may add a system (a cache made on first use),
  // which may move the vector.
  size_t n = systems_.size();
  for (size_t i = 0; i < n; ++i) f(*systems_[i]);
}

void Engine::registerScene(std::string name, SceneBuilder builder) {
  // Lookup takes the first match, so a second scene of the same name could not be reached by name.
  if (sceneIndex(name) >= 0) throw std::logic_error("scene '" + name + "' is registered twice");
  sceneList_.push_back({std::move(name), std::move(builder)});
}

std::vector<std::string> Engine::sceneNames() const {
  std::vector<std::string> out;
  for (const auto& s : sceneList_) out.push_back(s.name);
  return out;
}

int Engine::sceneIndex(std::string_view name) const {
  for (size_t i = 0; i < sceneList_.size(); ++i)
    if (sceneList_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool Engine::loadScene(std::string_view name) {
  int index = sceneIndex(name);
  if (index < 0) {
    strictFailure("scene '" + std::string(name) + "' is not in the scene list");
    return false;
  }
  // Only noted here; frame() loads it at its end, and a later request in the same frame replaces
  // it.
  requestedLoad_ = index;
  return true;
}

bool Engine::loadScene(int index) {
  if (index < 0 || index >= static_cast<int>(sceneList_.size())) {
    strictFailure("scene index " + std::to_string(index) + " is not in the scene list");
    return false;
  }
  requestedLoad_ = index;
  return true;
}

bool Engine::loadSceneNow(std::string_view name) {
  int index = sceneIndex(name);
  if (index < 0) {
    log_.line("scene '" + std::string(name) + "' is not in the scene list");
    return false;
  }
  // Loading destroys the current scene at once, while a frame may still be walking its behaviours.
  if (inFrame_) throw std::logic_error("loadSceneNow inside a frame; use loadScene");
  doLoad(index);
  return true;
}

void Engine::doLoad(int index) {
  // Cleared before the builder and hooks run, so a load requested by an awake or start survives
  // and is done at the end of a later frame.
  requestedLoad_ = -1;
  if (current_) {
    forEachSystem([&](System& s) { s.sceneUnloading(*current_); });
    current_->destroyAll();
    current_.reset();
  }
  const SceneEntry& entry = sceneList_[static_cast<size_t>(index)];
  current_ = std::make_unique<Scene>(*this, entry.name, index);
  // Systems hear of the scene before the builder fills it, so they can be ready for the components
  // it attaches.
  forEachSystem([&](System& s) { s.sceneLoading(*current_); });
  entry.builder(*current_);
  current_->awakeAll();
  current_->startAll();
  forEachSystem([&](System& s) { s.sceneLoaded(*current_); });
}

void Engine::keep(GameObject& obj) {
  if (&obj.scene() == kept_.get()) return;
  // A child is cut from its parent first, so it changes scene as a root.
  if (obj.transform().parent()) obj.transform().setParent(nullptr, true);
  std::shared_ptr<GameObject> owned = obj.scene().release(obj);
  if (owned) kept_->adopt(std::move(owned));
}

GameObject* Engine::find(std::string_view name) const {
  // The current scene is searched first, so its object hides a kept one of the same name.
  if (current_)
    if (GameObject* o = current_->find(name)) return o;
  return kept_->find(name);
}

GameObject* Engine::findWithTag(std::string_view tag) const {
  if (current_)
    if (GameObject* o = current_->findWithTag(tag)) return o;
  return kept_->findWithTag(tag);
}

template <class F>
void Engine::forEachBehaviour(F&& f, uint8_t skipMask) {
  if (current_) current_->forEachLiveBehaviour(skipMask, f);
  kept_->forEachLiveBehaviour(skipMask, f);
}

void Engine::forEachRunningBehaviour(const std::function<void(Behaviour&)>& f) { forEachBehaviour(f); }

void Engine::advanceClocks(double realDelta) {
  if (realDelta < 0) realDelta = 0;
  ++time_.frameCount;
  time_.realtimeSinceStartup += realDelta;
  // While paused, the frame count and real time still advance, but game time stands still.
  if (paused_) {
    time_.unscaledDeltaTime = 0.0f;
    time_.deltaTime = 0.0f;
  } else {
    // The cap limits game time only: with a cap of 0.1 and a timeScale of 0.5, a 2 s hitch adds
    // 0.05 to time and 2 to realtimeSinceStartup.
    time_.unscaledDeltaTime = static_cast<float>(std::min<double>(realDelta, config_.maxDeltaTime));
    time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
    time_.time += time_.deltaTime;
  }
  time_.timeSinceLevelLoad = current_ ? time_.time - current_->loadedAt_ : time_.time;
}

void Engine::frame(double realDelta) {
  inFrame_ = true;
  advanceClocks(realDelta);

  // 1. input and window events
  input_.beginFrame();
  PlatformEvents ev = platform_.pollInput(input_);
  if (ev.pause) pause();
  if (ev.resume) resume();
  if (ev.quit) quit();
  // Tested after the events so that a resume is still noticed while paused; a requested load also
  // waits, since this returns before it.
  if (paused_ || quitRequested_) {
    inFrame_ = false;
    return;  // nothing runs while the app is away
  }
  // Work posted to the main thread before this point runs after the systems' beginFrame; what other threads
  // post from now on (while the systems start the frame, or while it runs) waits for the next frame.
  MainThreadQueue::Batch posted = mainThread_.take();
  forEachSystem([&](System& s) { s.beginFrame(); });
  mainThread_.run(posted);

  // 2. start steps of behaviours that came alive since the last frame
  if (current_) current_->startPending();
  kept_->startPending();

  // 3. fixed steps
  fixedAccumulator_ += time_.deltaTime;
  int steps = 0;
  // The small slack keeps rounding from delaying a step that is due. With a fixed step of 0.02, a
  // delta of 0.05 runs two steps and carries 0.01 over.
  while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime && steps < config_.maxFixedStepsPerFrame) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    // Behaviours go before the systems, so what fixedUpdate sets is seen by the same fixed step.
    forEachBehaviour([](Behaviour& b) { b.fixedUpdate(); }, Behaviour::kNoFixedUpdate);
    forEachSystem([&](System& s) { s.fixedStep(time_.fixedDeltaTime); });
    ++steps;
  }
  // At the limit the backlog is cut to one step, or slow frames would pile up more work: with a
  // limit of 3 and a step of 0.02, a delta of 0.2 leaves 0.14, cut to 0.02.
  if (steps == config_.maxFixedStepsPerFrame) fixedAccumulator_ = std::min<double>(fixedAccumulator_, time_.fixedDeltaTime);

  // 4-8. update, routines and delayed calls, animation, late update, GUI
  forEachBehaviour([](Behaviour& b) { b.update(); }, Behaviour::kNoUpdate);
  scheduler_.resumeRoutines();
  scheduler_.runDueInvokes();
  forEachSystem([&](System& s) { s.animate(time_.deltaTime); });
  forEachBehaviour([](Behaviour& b) { b.lateUpdate(); }, Behaviour::kNoLateUpdate);
  forEachSystem([&](System& s) { s.gui(); });

  // 9. end of frame
  scheduler_.resumeEndOfFrame();
  forEachSystem([&](System& s) { s.endOfFrame(); });
  platform_.present();

  // 10-11. deferred destroys, then a requested load
  if (current_) current_->flushDestroys();
  kept_->flushDestroys();
  inFrame_ = false;
  // Comes after the destroys and outside the frame's walks, since doLoad frees the whole current
  // scene.
  if (requestedLoad_ >= 0) doLoad(requestedLoad_);
}

void Engine::run(const std::function<bool()>& stop) {
  double last = platform_.now();
  while (!quitRequested_) {
    // Asked between frames; stopping goes through quit() so that the quit hooks and the save still
    // happen.
    if (stop && stop()) {
      quit();
      break;
    }
    double now = platform_.now();
    frame(now - last);
    // Taken before the frame ran, so the time the frame took counts towards the next delta.
    last = now;
  }
}

void Engine::tellPause(bool paused) {
  // Every awake behaviour of an active object hears it, enabled or not.
  auto tell = [paused](Scene& s) {
    // Weak copies let a handler create or destroy objects without upsetting the walk; ones already
    // gone are skipped.
    std::vector<std::weak_ptr<GameObject>> objs;
    for (const auto& o : s.objects()) objs.push_back(o);
    for (auto& w : objs)
      if (auto o = w.lock(); o && o->activeInHierarchy())
        for (Behaviour* b : std::vector<Behaviour*>(o->behaviours()))
          if (b->awoken()) b->onApplicationPause(paused);
  };
  if (current_) tell(*current_);
  tell(*kept_);
  forEachSystem([&](System& s) { s.pauseChanged(paused); });
}

void Engine::pause() {
  if (paused_) return;
  // Set before the hooks, so a nested pause() returns at once; saving afterwards keeps what they
  // wrote.
  paused_ = true;
  tellPause(true);
  store_.save();
}

void Engine::setRunInBackground(bool on) {
  runInBackground_ = on;
  platform_.setRunInBackground(on);
}

void Engine::resume() {
  if (!paused_) return;
  paused_ = false;
  tellPause(false);
}

void Engine::quit() {
  if (quitRequested_) return;
  // Set first so that a hook calling quit() does not start over; run() ends its loop on this flag.
  quitRequested_ = true;
  forEachBehaviour([](Behaviour& b) { b.onApplicationQuit(); });
  store_.save();
  platform_.quit();
}

void Engine::messageTypeMismatch(const GameObject& obj, std::string_view message, ArgKind expected, ArgKind got) {
  std::string line = "message " + std::string(message) + " to '" + obj.name() + "' expects " + argKindName(expected) +
                     ", got " + argKindName(got);
  strictFailure(line);
}

void Engine::messageUnanswered(const GameObject& obj, std::string_view message) {
  strictFailure("message " + std::string(message) + " to '" + obj.name() + "' has no receiver");
}

void Engine::strictFailure(const std::string& line) {
  // Logged before the throw, so the line is kept even if a caller catches the exception.
  log_.line(line);
  if (config_.strictMessages) throw std::logic_error(line);
}

}  // namespace qv
