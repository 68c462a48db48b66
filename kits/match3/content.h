// The content pool: scene objects made on demand by name (a booster's logic object, a pre-level booster),
// from makers the game registers.
#pragma once
#include <functional>
#include <map>
#include <string>

namespace qv {
class GameObject;
class Scene;
}  // namespace qv

namespace m3 {

// An engine service: `engine.service<m3::Content>()`.
class Content {
 public:
  using Maker = std::function<qv::GameObject&(qv::Scene&)>;
  void add(const std::string& name, Maker maker) { makers_[name] = std::move(maker); }
  bool has(const std::string& name) const { return makers_.count(name) > 0; }
  // The new object, or null (with nothing made) for a name no maker has.
  qv::GameObject* spawn(qv::Scene& scene, const std::string& name) const {
    auto it = makers_.find(name);
    return it == makers_.end() ? nullptr : &it->second(scene);
  }

 private:
  std::map<std::string, Maker> makers_;
};

}  // namespace m3
