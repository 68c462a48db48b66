// Per-engine services: one shared object per type (a texture library, the values a class shares between its
// instances, an in-process server), made on first use and kept until the engine goes. The frame loop never
// walks them, so asking for one is safe anywhere, a system's hook included.
#pragma once
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace qv {

class Engine;

class Services {
 public:
  Services() = default;
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;
  ~Services() {
    while (!held_.empty()) held_.pop_back();  // the last made goes first: it may use an earlier one
  }

  // The service of type T, made now if there is none: with `T(Engine&)` when T has that constructor, else `T()`.
  template <class T>
  T& get(Engine& engine) {
    if (T* t = find<T>()) return *t;
    if constexpr (std::is_constructible_v<T, Engine&>)
      return emplace<T>(engine);
    else
      return emplace<T>();
  }
  // The service of type T if one was made, else null.
  template <class T>
  T* find() const {
    for (const auto& h : held_)
      if (h->type == std::type_index(typeid(T))) return static_cast<T*>(h->object());
    return nullptr;
  }
  // Makes the service of type T from these arguments, replacing none: one that exists already is kept.
  template <class T, class... Args>
  T& emplace(Args&&... args) {
    if (T* t = find<T>()) return *t;
    auto h = std::make_unique<Of<T>>(std::forward<Args>(args)...);
    T& ref = h->value;
    held_.push_back(std::move(h));
    return ref;
  }
  size_t size() const { return held_.size(); }

 private:
  struct Held {
    explicit Held(std::type_index t) : type(t) {}
    virtual ~Held() = default;
    virtual void* object() = 0;
    std::type_index type;
  };
  template <class T>
  struct Of final : Held {
    template <class... Args>
    explicit Of(Args&&... args) : Held(typeid(T)), value(std::forward<Args>(args)...) {}
    void* object() override { return &value; }
    T value;
  };
  std::vector<std::unique_ptr<Held>> held_;
};

}  // namespace qv
