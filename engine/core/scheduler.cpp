// Routine and delayed-call scheduling.
#include "engine/core/scheduler.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace qv {

namespace detail {
// Runs routines and delayed calls against the clock in time_. A routine runs at once up to its
// first wait, which setWait() stores in its promise; resumeRoutines() and resumeEndOfFrame() later
// continue those whose wait is over. Stopping, finishing and cancelling only mark an entry dead,
// and sweep() removes it when nothing on the stack can still be using it. Delayed calls are kept
// apart in calls_ and are run by name through the owner's message table.
Scheduler& schedulerOf(Routine::Handle h) { return *h.promise().scheduler; }
// Stamps the current frame on the wait, which ready() uses to hold a routine back until a later
// frame.
void setWait(Routine::Handle h, Wait w) {
  w.suspendedFrame = h.promise().scheduler->time().frameCount;
  h.promise().wait = std::move(w);
}
double scaledNow(Scheduler& s) { return s.time().time; }
double realNow(Scheduler& s) { return s.time().realtimeSinceStartup; }
uint64_t frameNow(Scheduler& s) { return s.time().frameCount; }
uint64_t startChild(Scheduler& s, Routine::Handle parent, Routine child) { return s.startChild(parent, std::move(child)); }
bool routineAlive(Scheduler& s, uint64_t id) { return s.alive(id); }
}  // namespace detail

namespace {
constexpr double kEpsilon = 1e-9;  // the virtual clock sums 1/60 steps: 60 of them must reach 1 s
}

Scheduler::~Scheduler() {
  for (auto& e : entries_)
    if (e.handle) e.handle.destroy();
}

// The promise gets its scheduler and id before the first resume, since the awaiters read them as
// soon as the routine waits. The routine may already have finished when its id is returned. An
// empty routine gives id 0.
RoutineId Scheduler::start(Behaviour* owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  uint64_t id = nextId_++;
  h.promise().scheduler = this;
  h.promise().id = id;
  entries_.push_back(Entry{id, owner, h});
  resumeEntry(entries_.size() - 1);
  sweep();
  return RoutineId{id};
}

// The child takes its parent's owner, so stopAll() on that behaviour ends both.
uint64_t Scheduler::startChild(Routine::Handle parent, Routine child) {
  Behaviour* owner = nullptr;
  for (auto& e : entries_)
    if (e.id == parent.promise().id) owner = e.owner;
  return start(owner, std::move(child)).value;
}

bool Scheduler::alive(uint64_t id) const {
  for (const auto& e : entries_)
    if (e.id == id) return !e.dead;
  return false;
}

// A routine that stops itself runs on to its next suspension, because sweep() does nothing while a
// routine is running.
void Scheduler::stop(RoutineId id) {
  for (auto& e : entries_)
    if (e.id == id.value) e.dead = true;
  sweep();
}

void Scheduler::stopAll(const Behaviour* owner) {
  for (auto& e : entries_)
    if (e.owner == owner) e.dead = true;
  sweep();
}

size_t Scheduler::running(const Behaviour* owner) const {
  return std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return !e.dead && e.owner == owner; });
}

size_t Scheduler::running() const {
  return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; });
}

// A zero-second wait begun in frame 10 is already due, yet resumes in frame 11 at the earliest.
// Child waits skip the frame test, but a child sits behind its parent in entries_, so one
// finishing during a pass resumes its parent in the next pass.
bool Scheduler::ready(const Wait& w) const {
  bool laterFrame = time_.frameCount > w.suspendedFrame;
  switch (w.kind) {
    case Wait::Kind::Start: return false;
    case Wait::Kind::NextFrame: return laterFrame;
    case Wait::Kind::EndOfFrame: return false;  // only resumeEndOfFrame takes these
    case Wait::Kind::ScaledTime: return laterFrame && time_.time + kEpsilon >= w.until;
    case Wait::Kind::RealTime: return laterFrame && time_.realtimeSinceStartup + kEpsilon >= w.until;
    case Wait::Kind::Until: return laterFrame && w.condition && w.condition();
    case Wait::Kind::Child: return !alive(w.child);
  }
  return false;
}

void Scheduler::resumeEntry(size_t index) {
  Routine::Handle h = entries_[index].handle;
  // While depth_ is above zero sweep() erases nothing, so index and the handle stay valid even if
  // the routine stops itself or starts others.
  ++depth_;
  h.resume();
  --depth_;
  // The vector may have grown while the routine ran: index again.
  Entry& e = entries_[index];
  if (h.done()) {
    e.dead = true;
    if (auto err = h.promise().error) {
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& ex) {
        log_.line(std::string("routine ended by an error: ") + ex.what());
      } catch (...) {
        log_.line("routine ended by an unknown error");
      }
      // The entry is already marked dead, so a later sweep still removes it when the error leaves
      // this function.
      if (rethrow_) std::rethrow_exception(err);
    }
  }
}

void Scheduler::resumeRoutines() {
  // Routines started during the pass have already run to their first wait and are not looked at
  // until the next one.
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    if (entries_[i].dead) continue;
    if (ready(entries_[i].handle.promise().wait)) resumeEntry(i);
  }
  sweep();
}

void Scheduler::resumeEndOfFrame() {
  // With the count fixed and one visit per entry, a routine that waits for the end of the frame
  // again gets its turn at the next call.
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    if (entries_[i].dead) continue;
    if (entries_[i].handle.promise().wait.kind == Wait::Kind::EndOfFrame) resumeEntry(i);
  }
  sweep();
}

void Scheduler::sweep() {
  // Destroying a coroutine that is still executing is undefined behaviour, so cleaning up waits
  // until the outermost resume has returned.
  if (depth_ > 0) return;
  bool any = false;
  for (auto& e : entries_)
    if (e.dead) {
      if (e.handle) e.handle.destroy();
      e.handle = {};
      any = true;
    }
  if (any) entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
                          entries_.end());
  // runDueInvokes() holds indices into calls_, so nothing may be erased while it is running.
  if (!inInvokes_ && std::any_of(calls_.begin(), calls_.end(), [](const Call& c) { return c.dead; }))
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.dead; }), calls_.end());
}

// The name is checked now, so an unknown method or one that takes an argument is logged and never
// queued. A repeat of zero or less means a single run.
void Scheduler::invoke(Behaviour* owner, std::string method, double delay, double repeat) {
  const MessageTable::Entry* entry = owner->messages().find(method);
  if (!entry || entry->kind != ArgKind::None) {
    log_.line("invoke: '" + owner->gameObject().name() + "' has no method " + method + " without arguments");
    return;
  }
  calls_.push_back(Call{nextSeq_++, owner, std::move(method), time_.time + std::max(0.0, delay), repeat});
}

// An empty name matches all of the owner's calls. They are only marked here, so this can be called
// from within a running call.
void Scheduler::cancelInvoke(const Behaviour* owner, std::string_view method) {
  for (auto& c : calls_)
    if (c.owner == owner && (method.empty() || c.method == method)) c.dead = true;
}

bool Scheduler::isInvoking(const Behaviour* owner, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.dead && c.owner == owner && (method.empty() || c.method == method);
  });
}

void Scheduler::runDueInvokes() {
  // Each call runs at most once per frame, earliest due first; calls added meanwhile wait for a later frame.
  std::vector<size_t> due;
  for (size_t i = 0; i < calls_.size(); ++i)
    if (!calls_[i].dead && time_.time + kEpsilon >= calls_[i].due) due.push_back(i);
  std::stable_sort(due.begin(), due.end(), [&](size_t a, size_t b) {
    return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due : calls_[a].seq < calls_[b].seq;
  });
  inInvokes_ = true;
  for (size_t i : due) {
    if (calls_[i].dead) continue;  // cancelled by an earlier call this frame
    // Owner and name are copied out because the method may call invoke(), which can make calls_
    // reallocate.
    Behaviour* owner = calls_[i].owner;
    std::string method = calls_[i].method;
    // The call is updated before it runs, so a repeating method can cancel itself. The next time
    // counts from the old due time: with a repeat of 0.5, a call due at 1.0 but run at 2.2 is next
    // due at 1.5 and catches up one run per frame.
    if (calls_[i].repeat > 0)
      calls_[i].due += calls_[i].repeat;
    else
      calls_[i].dead = true;
    if (const MessageTable::Entry* e = owner->messages().find(method)) e->call(*owner, MessageArg{});
  }
  inInvokes_ = false;
  sweep();
}

// Entries and calls hold plain pointers to their owner, so this has to happen before the behaviour
// is freed. The last sweep removes the calls cancelled after stopAll() did its own.
void Scheduler::forget(const Behaviour* owner) {
  stopAll(owner);
  cancelInvoke(owner, {});
  sweep();
}

}  // namespace qv
