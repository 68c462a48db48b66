// Drives an advert network's clock the way the engine does, and records where callbacks ran.
#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kits/ads/ad_network.h"

namespace ads::test {

// Moves the clock by `seconds` and waits for the worker to run what became due.
inline void advance(Network& net, double seconds) {
  net.advanceTo(net.now() + seconds);
  net.waitIdle();
}

// A thread-safe list of event names, with the thread each one arrived on.
class EventLog {
 public:
  void note(std::string name) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(name));
    if (std::this_thread::get_id() == main_) ++onMain_;
  }
  std::vector<std::string> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  int count(const std::string& name) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& e : events_) n += e == name;
    return n;
  }
  int onMainThread() const { return onMain_; }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
  std::thread::id main_ = std::this_thread::get_id();
  std::atomic<int> onMain_{0};
};

}  // namespace ads::test
