// The behaviour life cycle, routines and delayed calls.
#include "engine/core/behaviour.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace qv {

// Drives a behaviour's hooks from three flags: awoken_ and started_ are set once, while live_
// follows enabling and activity. Changes from setEnabled, wake and onActiveChanged all end in
// setLive, which keeps onEnable and onDisable paired. Routines and delayed calls go to the
// engine's scheduler with this behaviour as owner, and onDetached drops them after the last hooks.
Behaviour::~Behaviour() = default;

// The bit set here is the one Engine::frame passes as its skip mask for this hook.
void Behaviour::fixedUpdate() { notOverridden_ |= kNoFixedUpdate; }
void Behaviour::update() { notOverridden_ |= kNoUpdate; }
void Behaviour::lateUpdate() { notOverridden_ |= kNoLateUpdate; }

const MessageTable& Behaviour::messages() const {
  static const MessageTable empty;
  return empty;
}


void Behaviour::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before awake or under an inactive object only the flag changes; wake or onActiveChanged reads
  // it later.
  if (awoken_ && gameObject().activeInHierarchy()) setLive(on);
}

void Behaviour::setLive(bool live) {
  if (live_ == live) return;
  live_ = live;
  if (live)
    onEnable();
  else
    onDisable();
}

void Behaviour::wake() {
  if (awoken_ || !gameObject().activeInHierarchy()) return;
  // Set before awake() so that a hook switching its own object off and on cannot run awake twice.
  awoken_ = true;
  awake();
  // awake() may have disabled the behaviour or deactivated or destroyed its object, so the
  // conditions are tested again.
  if (enabled_ && gameObject().activeInHierarchy() && !gameObject().isDestroyed()) setLive(true);
}

void Behaviour::runStartIfDue() {
  // A disabled behaviour keeps started_ false, so its start waits until it is enabled.
  if (started_ || !awoken_ || !isActiveAndEnabled()) return;
  started_ = true;
  start();
}

void Behaviour::onActiveChanged(bool activeNow) {
  if (!scene().running()) return;
  if (activeNow) {
    if (!awoken_)
      wake();
    else if (enabled_)
      setLive(true);
  } else {
    setLive(false);
    engine().scheduler().stopAll(this);  // routines end when their object goes inactive
  }
}

void Behaviour::onDetached() {
  setLive(false);
  if (awoken_) onDestroy();
  engine().scheduler().forget(this);
}

RoutineId Behaviour::startRoutine(Routine routine) {
  if (!gameObject().activeInHierarchy()) {
    log("routine not started: '" + gameObject().name() + "' is inactive");
    return {};
  }
  return engine().scheduler().start(this, std::move(routine));
}

void Behaviour::stopRoutine(RoutineId id) { engine().scheduler().stop(id); }
void Behaviour::stopAllRoutines() { engine().scheduler().stopAll(this); }

void Behaviour::invoke(std::string_view method, double delaySeconds) {
  // A repeat time of 0 marks a single call, which is why invokeRepeating refuses 0 and below.
  engine().scheduler().invoke(this, std::string(method), delaySeconds, 0.0);
}

void Behaviour::invokeRepeating(std::string_view method, double delaySeconds, double repeatSeconds) {
  if (repeatSeconds <= 0) {
    log("invokeRepeating: " + std::string(method) + " needs a repeat time above 0");
    return;
  }
  engine().scheduler().invoke(this, std::string(method), delaySeconds, repeatSeconds);
}

void Behaviour::cancelInvoke(std::string_view method) { engine().scheduler().cancelInvoke(this, method); }
bool Behaviour::isInvoking(std::string_view method) const { return engine().scheduler().isInvoking(this, method); }

const Time& Behaviour::time() const { return engine().time(); }
Random& Behaviour::random() const { return engine().random(); }
void Behaviour::log(std::string_view line) const { engine().log().line(line); }
GameObject* Behaviour::find(std::string_view name) const { return engine().find(name); }

}  // namespace qv
