// Shared pieces of the animation tests: a material-like Animatable, a behaviour that records the messages
// clip events send, clip helpers and a world with the animation system installed.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_system.h"
#include "engine/core/animatable.h"
#include "tests/support/test_world.h"

namespace qv::test {

// Stands in for a renderer's material and a skinned mesh's blend shapes: named floats.
class FakeMaterial : public Component, public Animatable {
 public:
  explicit FakeMaterial(std::map<std::string, float, std::less<>> values) : values_(std::move(values)) {}
  bool setAnimatedValue(std::string_view property, float value) override {
    auto it = values_.find(property);
    if (it == values_.end()) return false;
    it->second = value;
    ++writes;
    return true;
  }
  std::optional<float> animatedValue(std::string_view property) const override {
    auto it = values_.find(property);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  float value(const std::string& property) const { return values_.at(property); }
  int writes = 0;

 private:
  std::map<std::string, float, std::less<>> values_;
};

// Records what the clip events of its object say; a hook lets a test act from inside a receiver.
class EventLog : public Behaviour {
 public:
  const MessageTable& messages() const override {
    static const auto table = MessageTable::make<EventLog>({
        {"NewEvent", &EventLog::NewEvent},
        {"Say", &EventLog::Say},
        {"Level", &EventLog::Level},
        {"Ping", &EventLog::Ping},
    });
    return table;
  }
  void NewEvent(int n) { note("NewEvent " + std::to_string(n)); }
  void Say(const std::string& text) { note("Say " + text); }
  void Level(float v) { note("Level " + std::to_string(v).substr(0, 4)); }
  void Ping() { note("Ping"); }

  std::vector<std::string> heard;
  std::function<void(const std::string&)> onHeard;

 private:
  void note(std::string line) {
    heard.push_back(line);
    if (onHeard) onHeard(line);
  }
};

struct CurveSpec {
  std::string path;
  std::string property;
  Curve curve;
};

inline std::shared_ptr<AnimationClip> makeClip(std::string name, float length, std::vector<CurveSpec> curves,
                                               WrapMode wrap = WrapMode::Default) {
  auto clip = std::make_shared<AnimationClip>(std::move(name), length, wrap);
  for (auto& c : curves) clip->setCurve(c.path, c.property, c.curve);
  return clip;
}

// A clip that holds one property at one value for its whole length.
inline std::shared_ptr<AnimationClip> holdClip(std::string name, std::string path, std::string property, float value,
                                               float length = 1.0f, WrapMode wrap = WrapMode::Default) {
  return makeClip(std::move(name), length, {{std::move(path), std::move(property), Curve::constant(0, length, value)}},
                  wrap);
}

// A world whose engine steps animations; frames are 1/60 s.
struct AnimWorld {
  AnimWorld() { AnimationSystem::install(w.engine); }
  TestWorld w;

  int logCount(std::string_view text) {
    int n = 0;
    for (const auto& line : w.engine.log().pending()) n += line.find(text) != std::string::npos;
    return n;
  }
};

}  // namespace qv::test
