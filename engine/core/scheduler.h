// Runs routines and delayed calls by method name for the behaviours of the engine.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace qv {

class Behaviour;
class Log;

class Scheduler {
 public:
  Scheduler(const Time& time, Log& log) : time_(time), log_(log) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Strict (test) mode: a routine ended by an error passes the error on once it is logged.
  void setRethrowErrors(bool on) { rethrow_ = on; }

  // Starts a routine owned by a behaviour: it runs at once up to its first wait.
  RoutineId start(Behaviour* owner, Routine routine);
  void stop(RoutineId id);
  void stopAll(const Behaviour* owner);
  size_t running(const Behaviour* owner) const;
  size_t running() const;

  // Delayed calls of a no-argument method by its message name; repeat <= 0 means once.
  void invoke(Behaviour* owner, std::string method, double delay, double repeat);
  void cancelInvoke(const Behaviour* owner, std::string_view method);  // empty method: all of the owner's
  bool isInvoking(const Behaviour* owner, std::string_view method) const;

  // Frame phases.
  void resumeRoutines();   // after the per-frame step: everything whose wait is over, in start order
  void runDueInvokes();    // delayed calls whose time has come, in due order
  void resumeEndOfFrame(); // routines waiting for the end of the frame

  // The owner is going away: its routines end and its delayed calls are dropped.
  void forget(const Behaviour* owner);

  const Time& time() const { return time_; }
  bool alive(uint64_t id) const;
  uint64_t startChild(Routine::Handle parent, Routine child);

 private:
  struct Entry {
    uint64_t id;
    Behaviour* owner;
    Routine::Handle handle;
    bool dead = false;
  };
  struct Call {
    uint64_t seq;
    Behaviour* owner;
    std::string method;
    double due;
    double repeat;
    bool dead = false;
  };

  bool ready(const Wait& w) const;
  void resumeEntry(size_t index);
  void sweep();

  const Time& time_;
  Log& log_;
  bool rethrow_ = false;
  std::vector<Entry> entries_;
  std::vector<Call> calls_;
  uint64_t nextId_ = 1;
  uint64_t nextSeq_ = 1;
  bool inInvokes_ = false;  // delayed calls are being run: the list is swept afterwards
  int depth_ = 0;  // > 0 while a routine is running: handles are then destroyed later, never under it
};

}  // namespace qv
