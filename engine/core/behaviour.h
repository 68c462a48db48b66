// A behaviour: game code attached to an object, run by the engine's life cycle.
//
// Life cycle: creation step (awake) when the object is first active, then onEnable; start before the first
// frame step; then per frame fixedUpdate (per fixed step), update, lateUpdate and onGui; onDisable and onDestroy
// at the end. A scene load runs every awake first, then every start, then frames.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/message.h"
#include "engine/core/routine.h"

namespace qv {

class Collider;
struct Collision;
class Log;
class Random;
struct Time;

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

  // The message names this class answers. Override with one table at the top of the class's .cpp file.
  virtual const MessageTable& messages() const;

  // Routines end when the behaviour is destroyed or its object becomes inactive.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // Delayed calls of a method of this class's message table that takes no argument (scaled time).
  void invoke(std::string_view method, double delaySeconds);
  void invokeRepeating(std::string_view method, double delaySeconds, double repeatSeconds);
  void cancelInvoke(std::string_view method = {});
  bool isInvoking(std::string_view method = {}) const;

  // Shortcuts to what almost every behaviour needs.
  const Time& time() const;
  Random& random() const;
  void log(std::string_view line) const;
  GameObject* find(std::string_view name) const;  // an active object of the scene (or a kept one) by name

  // Life-cycle hooks; all optional.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  // The per-step hooks. Their empty base versions mark themselves as not overridden, so the frame loop stops
  // calling them: never call Behaviour::update() (and the like) from an override.
  virtual void fixedUpdate();
  virtual void update();
  virtual void lateUpdate();
  virtual void onGui() {}  // called by the GUI system, once per GUI pass (layout, input events, paint)
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onApplicationPause(bool /*paused*/) {}
  virtual void onApplicationQuit() {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionStay(const Collision&) {}
  virtual void onCollisionExit(const Collision&) {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}

  bool awoken() const { return awoken_; }
  enum : uint8_t { kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4 };
  bool started() const { return started_; }

 protected:
  Behaviour() = default;

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  void onActiveChanged(bool activeNow) override;
  void onDetached() override;
  void wake();                 // awake + onEnable if due
  void runStartIfDue();
  void setLive(bool live);     // delivers onEnable / onDisable on a change

  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;          // onEnable delivered and not yet matched by onDisable
  size_t slot_ = SIZE_MAX;     // index in the scene's behaviour list
  uint8_t notOverridden_ = 0;  // kNo... bits of per-step hooks found empty
};

}  // namespace qv
