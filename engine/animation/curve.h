// A keyframed float curve with Hermite interpolation: clip channels, jump arcs, fades, weight maps.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/animation/wrap_mode.h"

namespace qv {

// Tangents are slopes (value per second). An infinite tangent on either side of a segment holds the left key's
// value across it: a stepped segment.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

class Curve {
 public:
  Curve() = default;
  // Keys in any order; keys with a non-finite time or a time already present are dropped.
  Curve(std::initializer_list<Keyframe> keys);

  // One value from t0 to t1.
  static Curve constant(float t0, float t1, float value);
  // A straight line from (t0, v0) to (t1, v1).
  static Curve linear(float t0, float v0, float t1, float v1);
  // Straight segments through the points (time, value).
  static Curve linear(std::initializer_list<std::pair<float, float>> points);
  // Flat tangents at both ends: slow out, slow in.
  static Curve easeInOut(float t0, float v0, float t1, float v1);
  // Holds each value until the next point's time.
  static Curve stepped(std::initializer_list<std::pair<float, float>> points);

  float evaluate(float time) const;

  // Inserts a key in time order and returns its index; -1 (and no change) when its time is not finite or a key
  // already sits at that time.
  int addKey(const Keyframe& key);
  int addKey(float time, float value) { return addKey(Keyframe{time, value, 0.0f, 0.0f}); }
  // Replaces the key at `index` (re-sorting by time) and returns its new index; -1 and no change when the index is
  // out of range or the new time collides with another key.
  int moveKey(int index, const Keyframe& key);
  bool removeKey(int index);
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  bool empty() const { return keys_.empty(); }
  float firstTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
  float lastTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  // Tangent presets for every key.
  Curve& setLinearTangents();  // each segment a straight line
  Curve& setSmoothTangents();  // Catmull-Rom slopes through the neighbours, one-sided at the ends
  Curve& setStepped();         // every segment holds its left key's value

  // What happens before the first key and after the last: clamp (Default, Once, ClampForever), Loop or PingPong.
  WrapMode preWrapMode() const { return preWrap_; }
  WrapMode postWrapMode() const { return postWrap_; }
  Curve& setPreWrapMode(WrapMode m) { preWrap_ = m; return *this; }
  Curve& setPostWrapMode(WrapMode m) { postWrap_ = m; return *this; }
  Curve& setWrapMode(WrapMode m) { preWrap_ = postWrap_ = m; return *this; }

 private:
  float wrapped(float time) const;
  float segment(size_t i, float time) const;

  std::vector<Keyframe> keys_;
  WrapMode preWrap_ = WrapMode::ClampForever;
  WrapMode postWrap_ = WrapMode::ClampForever;
};

}  // namespace qv
