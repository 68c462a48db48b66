// Routines: C++20 coroutines owned by a behaviour and resumed by the engine's frame loop.
//
//   qv::Routine Door::Open() {
//     co_await qv::WaitSeconds{1.0f};            // scaled time
//     co_await qv::NextFrame{};
//     std::string reply = co_await engine().system<qv::Web>()->get(url);
//   }
//   startRoutine(Open());
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace qv {

class Scheduler;

// What a suspended routine waits for.
struct Wait {
  enum class Kind { Start, NextFrame, EndOfFrame, ScaledTime, RealTime, Until, Child } kind = Kind::Start;
  double until = 0.0;                 // clock value for ScaledTime / RealTime
  std::function<bool()> condition;    // Until
  uint64_t child = 0;                 // Child: the routine id awaited
  uint64_t suspendedFrame = 0;        // every wait but EndOfFrame resumes in a later frame
};

class Routine {
 public:
  struct promise_type {
    Wait wait;
    Scheduler* scheduler = nullptr;
    uint64_t id = 0;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  // Hands the coroutine to the scheduler, which owns it from then on.
  Handle release() { return std::exchange(h_, {}); }

  // co_await of another routine: it is started at once and the caller resumes when it has finished.
  struct ChildAwaiter;
  ChildAwaiter operator co_await() &&;

 private:
  explicit Routine(Handle h) : h_(h) {}
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// An id for stopping one routine; 0 is "none".
struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

namespace detail {
Scheduler& schedulerOf(Routine::Handle h);
void setWait(Routine::Handle h, Wait w);
double scaledNow(Scheduler& s);
double realNow(Scheduler& s);
uint64_t frameNow(Scheduler& s);
uint64_t startChild(Scheduler& s, Routine::Handle parent, Routine child);
bool routineAlive(Scheduler& s, uint64_t id);
}  // namespace detail

// Waits this many seconds of scaled time.
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    Wait w;
    w.kind = Wait::Kind::ScaledTime;
    w.until = detail::scaledNow(detail::schedulerOf(h)) + seconds;
    detail::setWait(h, std::move(w));
  }
  void await_resume() const noexcept {}
};

// Waits this many seconds of real (unscaled) time.
struct WaitRealSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    Wait w;
    w.kind = Wait::Kind::RealTime;
    w.until = detail::realNow(detail::schedulerOf(h)) + seconds;
    detail::setWait(h, std::move(w));
  }
  void await_resume() const noexcept {}
};

// Resumes in the routine phase of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    Wait w;
    w.kind = Wait::Kind::NextFrame;
    detail::setWait(h, std::move(w));
  }
  void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after the GUI passes and before the screen capture.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    Wait w;
    w.kind = Wait::Kind::EndOfFrame;
    detail::setWait(h, std::move(w));
  }
  void await_resume() const noexcept {}
};

// Resumes in the first routine phase (from the next frame on) in which the condition holds.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    Wait w;
    w.kind = Wait::Kind::Until;
    w.condition = condition;
    detail::setWait(h, std::move(w));
  }
  void await_resume() const noexcept {}
};

// A value that arrives later on the main thread (a web reply, say); routines co_await it.
template <class T>
class Future {
 public:
  struct State {
    bool done = false;
    T value{};
  };
  Future() : state_(std::make_shared<State>()) {}
  explicit Future(std::shared_ptr<State> s) : state_(std::move(s)) {}

  bool ready() const { return state_->done; }
  const T& value() const { return state_->value; }
  void fulfil(T v) {
    state_->value = std::move(v);
    state_->done = true;
  }
  std::shared_ptr<State> state() const { return state_; }

  bool await_ready() const noexcept { return state_->done; }
  void await_suspend(Routine::Handle h) const {
    Wait w;
    w.kind = Wait::Kind::Until;
    auto s = state_;
    w.condition = [s] { return s->done; };
    detail::setWait(h, std::move(w));
  }
  T await_resume() const { return state_->value; }

 private:
  std::shared_ptr<State> state_;
};

struct Routine::ChildAwaiter {
  Routine child;
  uint64_t childId = 0;
  bool await_ready() const noexcept { return !child.valid(); }
  bool await_suspend(Routine::Handle h) {
    Scheduler& s = detail::schedulerOf(h);
    childId = detail::startChild(s, h, std::move(child));
    // The child may have finished at once: then carry straight on.
    if (!detail::routineAlive(s, childId)) return false;
    Wait w;
    w.kind = Wait::Kind::Child;
    w.child = childId;
    detail::setWait(h, std::move(w));
    return true;
  }
  void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

}  // namespace qv
