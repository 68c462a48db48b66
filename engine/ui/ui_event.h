// A list of handlers a UI element calls when something happens to it (a click, a new value).
#pragma once
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace qv {

template <class... Args>
class UiEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // Adds a handler; one that takes no arguments is accepted too. Returns an id for remove().
  template <class F>
  int add(F&& f) {
    if constexpr (std::is_invocable_v<F&, Args...>) {
      handlers_.push_back({nextId_, Handler(std::forward<F>(f))});
    } else {
      static_assert(std::is_invocable_v<F&>, "a handler takes the event's arguments or none");
      handlers_.push_back({nextId_, [g = std::forward<F>(f)](Args...) mutable { g(); }});
    }
    return nextId_++;
  }
  bool remove(int id) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
      if (it->first == id) {
        handlers_.erase(it);
        return true;
      }
    return false;
  }
  void clear() { handlers_.clear(); }
  size_t size() const { return handlers_.size(); }
  bool empty() const { return handlers_.empty(); }

  // Calls every handler in the order added. A handler may add or remove handlers: this call still runs the
  // list as it was when it began.
  void invoke(Args... args) const {
    auto snapshot = handlers_;
    for (auto& h : snapshot) h.second(args...);
  }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 1;
};

}  // namespace qv
